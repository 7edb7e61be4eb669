/*
 * Computes the store link once from the shared app catalogue and then returns it.
 */
#include "AppStoreURL.h"

#include "common/apps/WendricApp.h"

namespace records {

const platform::URL &appStoreURL()
{
    static const platform::URL url = WendricCommon::WendricApp(WendricCommon::WendricApp::vellumo).link();
    return url;
}

} // namespace records

/*
 * Opens an intent's application URL and waits, throwing ApplicationDidNotOpen when it is missing
 * or refused.
 */
#include "OpenApplicationURL.h"

#include "platform/services/URLOpener.h"

namespace app {

void openApplicationURL(const std::optional<platform::URL> &url)
{
    if (!url || !platform::URLOpener::shared().openAndWait(*url))
        throw ApplicationDidNotOpen();
}

} // namespace app

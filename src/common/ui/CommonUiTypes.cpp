/*
 * Registers the library's QML types: the platform presentation types on every call, and the two
 * sheet types under Vellumo.Common only once per process.
 */
#include "CommonUiTypes.h"

#include "ShareTheAppSheet.h"

#include "platform/ui/PresentationTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace WendricCommon {

void registerCommonUiTypes()
{
    platform::registerPresentationTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Common";
        qmlRegisterAnonymousType<ShareTheAppSheet>(uri, 1);
        qmlRegisterAnonymousType<ShareTheAppSheetContentView>(uri, 1);
    });
}

} // namespace WendricCommon

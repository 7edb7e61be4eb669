/*
 * Registers the QML types of the screens, scanner, settings, tips and shared UI, then this
 * module's own three types under its URI.
 */
#include "AppTypes.h"

#include "importbar/TopBarButtonStyle.h"
#include "importbar/TopButtonsView.h"
#include "scanner/ScannerTypes.h"
#include "settings/SettingsTypes.h"
#include "tips/TipsTypes.h"
#include "main/ContentView.h"

#include "platform/ui/UiTypes.h"
#include "screens/detail/DetailTypes.h"
#include "screens/favorites/FavoriteTypes.h"
#include "screens/history/HistoryTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace app {

void registerAppTypes()
{
    screens::registerDetailTypes();
    screens::registerFavoriteTypes();
    screens::registerHistoryTypes();
    registerScannerTypes();
    registerSettingsTypes();
    registerTipsTypes();
    platform::registerUiTypes();
    // Only the block below is guarded by the once flag; the registration calls above it run again
    // on every call of this function.
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.App";
        // Anonymous types can be held and used from QML but neither named nor created there;
        // creating the style type fails with the given message.
        qmlRegisterAnonymousType<TopButtonsView>(uri, 1);
        qmlRegisterAnonymousType<ContentView>(uri, 1);
        qmlRegisterUncreatableType<TopBarButtonStyle>(uri, 1, 0, "TopBarButtonStyleObject",
                                                      QStringLiteral("made in C++"));
    });
}

} // namespace app

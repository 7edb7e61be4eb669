/*
 * Registers the settings objects with QML as anonymous types under one module name, so QML can
 * hold and use them as property values but cannot create them by name.
 */
#include "SettingsTypes.h"

#include "AcknowledgmentsView.h"
#include "BillboardView.h"
#include "SettingsView.h"

#include "common/ui/CommonUiTypes.h"
#include "screens/components/ComponentTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace app {

void registerSettingsTypes()
{
    screens::registerComponentTypes();
    WendricCommon::registerCommonUiTypes();
    // The dependent registrations above run on every call; this block runs once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Settings";
        qmlRegisterAnonymousType<SettingsView>(uri, 1);
        qmlRegisterAnonymousType<BillboardView>(uri, 1);
        qmlRegisterAnonymousType<BillboardRow>(uri, 1);
        qmlRegisterAnonymousType<AcknowledgmentsView>(uri, 1);
        qmlRegisterAnonymousType<AcknowledgedProject>(uri, 1);
    });
}

} // namespace app

/*
 * Registers the detail screen's types with QML, after the shared component types; the two view
 * classes are anonymous, so QML can hold them but never create them, and the registration runs
 * once per process.
 */
#include "DetailTypes.h"

#include "QRCodeImage.h"
#include "QRDetailView.h"
#include "QRDetailViewObject.h"

#include "screens/components/ComponentTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace screens {

void registerDetailTypes()
{
    registerComponentTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Detail";
        qmlRegisterAnonymousType<QRDetailView>(uri, 1);
        qmlRegisterAnonymousType<QRDetailViewObject>(uri, 1);
        qmlRegisterType<QRCodeImage>(uri, 1, 0, "QRCodeImage");
    });
}

} // namespace screens

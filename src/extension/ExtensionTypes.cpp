/*
 * Registers the detail screen's types and then, only once per process, the three extension objects
 * as anonymous QML types under Vellumo.Extension, version 1.
 */
#include "ExtensionTypes.h"

#include "ActionContentView.h"
#include "ActionLoader.h"
#include "Sendlet.h"

#include "screens/detail/DetailTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace extension {

void registerExtensionTypes()
{
    // This call sits outside the once guard and runs each time.
    screens::registerDetailTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Extension";
        qmlRegisterAnonymousType<ActionLoader>(uri, 1);
        qmlRegisterAnonymousType<ActionContentView>(uri, 1);
        qmlRegisterAnonymousType<Sendlet>(uri, 1);
    });
}

} // namespace extension

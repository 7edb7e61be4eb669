/*
 * Registers TipsView for QML under Vellumo.Tips, once per process, after the component and
 * platform types it draws with.
 */
#include "TipsTypes.h"

#include "TipsView.h"

#include "platform/ui/PresentationTypes.h"
#include "screens/components/ComponentTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace app {

void registerTipsTypes()
{
    screens::registerComponentTypes();
    platform::registerPresentationTypes();
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterAnonymousType<TipsView>("Vellumo.Tips", 1); });
}

} // namespace app

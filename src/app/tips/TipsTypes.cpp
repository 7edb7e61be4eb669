#include "TipsTypes.h"

#include "TipsView.h"

#include "platform/ui/PresentationTypes.h"
#include "screens/look/LookTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace app {

void registerTipsTypes()
{
    screens::registerLookTypes();
    platform::registerPresentationTypes();
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterAnonymousType<TipsView>("Vellumo.Tips", 1); });
}

} // namespace app

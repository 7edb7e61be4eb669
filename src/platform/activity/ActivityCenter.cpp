/*
 * Both static entry points go through the same SharedService instantiation, so shared() and
 * setShared() work on one process-wide centre.
 */
#include "ActivityCenter.h"

#include "NotificationActivityCenter.h"
#include "platform/foundation/SharedService.h"

namespace platform {

using SharedCenter = SharedService<ActivityCenter, NotificationActivityCenter>;

ActivityCenter &ActivityCenter::shared()
{
    return *SharedCenter::get();
}

std::shared_ptr<ActivityCenter> ActivityCenter::setShared(std::shared_ptr<ActivityCenter> center)
{
    return SharedCenter::replace(std::move(center));
}

} // namespace platform

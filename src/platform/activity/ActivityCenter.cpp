#include "ActivityCenter.h"

#include "NotificationActivityCenter.h"

#include <mutex>

namespace platform {
namespace {
std::mutex centerMutex;
std::shared_ptr<ActivityCenter> &currentCenter()
{
    static std::shared_ptr<ActivityCenter> center;
    return center;
}
} // namespace

ActivityCenter &ActivityCenter::shared()
{
    std::lock_guard lock(centerMutex);
    auto &center = currentCenter();
    if (!center)
        center = std::make_shared<NotificationActivityCenter>();
    return *center;
}

std::shared_ptr<ActivityCenter> ActivityCenter::setShared(std::shared_ptr<ActivityCenter> center)
{
    std::lock_guard lock(centerMutex);
    auto previous = currentCenter();
    currentCenter() = std::move(center);
    return previous;
}

} // namespace platform

#include "Haptics.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {
std::mutex hapticsMutex;
std::shared_ptr<Haptics> &currentHaptics()
{
    static std::shared_ptr<Haptics> haptics = std::make_shared<HapticsRecorder>();
    return haptics;
}
} // namespace

Haptics &Haptics::shared()
{
    std::lock_guard lock(hapticsMutex);
    return *currentHaptics();
}

std::shared_ptr<Haptics> Haptics::setShared(std::shared_ptr<Haptics> haptics)
{
    std::lock_guard lock(hapticsMutex);
    auto previous = currentHaptics();
    currentHaptics() = haptics ? std::move(haptics) : std::make_shared<HapticsRecorder>();
    return previous;
}

int HapticsRecorder::count(Feedback feedback) const
{
    return int(std::count(played.begin(), played.end(), feedback));
}

} // namespace platform

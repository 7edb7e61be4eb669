/*
 * Gives access to the one shared Haptics through SharedService, typed with HapticsRecorder, and
 * lets a recorder count its feedback.
 */
#include "Haptics.h"

#include "platform/foundation/SharedService.h"

#include <algorithm>
#include <mutex>

namespace platform {

using SharedHaptics = SharedService<Haptics, HapticsRecorder>;

Haptics &Haptics::shared()
{
    return *SharedHaptics::get();
}

std::shared_ptr<Haptics> Haptics::setShared(std::shared_ptr<Haptics> haptics)
{
    return SharedHaptics::replace(std::move(haptics));
}

int HapticsRecorder::count(Feedback feedback) const
{
    // Zero when that feedback was never played.
    return int(std::count(played.begin(), played.end(), feedback));
}

} // namespace platform

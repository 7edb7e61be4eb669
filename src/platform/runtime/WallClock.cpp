/*
 * Gives "now" from a replaceable shared clock, by default the system's clock in UTC; setShared
 * swaps in another clock and returns the old one.
 */
#include "WallClock.h"

#include "platform/foundation/SharedService.h"

namespace platform {
namespace {

class SystemClock : public WallClock {
public:
    QDateTime currentTime() const override { return QDateTime::currentDateTimeUtc(); }
};

using SharedClock = SharedService<WallClock, SystemClock>;

} // namespace

QDateTime WallClock::now()
{
    return SharedClock::get()->currentTime();
}

std::shared_ptr<WallClock> WallClock::setShared(std::shared_ptr<WallClock> clock)
{
    return SharedClock::replace(std::move(clock));
}

} // namespace platform

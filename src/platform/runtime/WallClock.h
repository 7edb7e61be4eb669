#pragma once

#include <QDateTime>

#include <memory>

namespace platform {

// "Now" for dates, order indexes and backup names; tests put a manual clock in the system's place.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime currentTime() const = 0;

    static QDateTime now();
    // Returns the clock that was in place; none puts the system's clock back.
    static std::shared_ptr<WallClock> setShared(std::shared_ptr<WallClock> clock);
};

} // namespace platform

#pragma once

#include <QDateTime>

#include <functional>

namespace platform {

// "Now" for dates, order indexes and backup names; tests replace it.
class WallClock {
public:
    static QDateTime now();
    static void setSource(std::function<QDateTime()> source);
    static void reset();
};

} // namespace platform

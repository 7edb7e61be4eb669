#include "WallClock.h"

#include <mutex>

namespace platform {
namespace {
std::mutex sourceMutex;
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime WallClock::now()
{
    std::function<QDateTime()> current;
    {
        std::lock_guard lock(sourceMutex);
        current = source();
    }
    return current ? current() : QDateTime::currentDateTimeUtc();
}

void WallClock::setSource(std::function<QDateTime()> newSource)
{
    std::lock_guard lock(sourceMutex);
    source() = std::move(newSource);
}

void WallClock::reset()
{
    setSource({});
}

} // namespace platform

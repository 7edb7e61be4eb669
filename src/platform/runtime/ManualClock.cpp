/*
 * A test clock that replaces both the main queue's backend and the shared wall clock, keeping the
 * previous backend so uninstall can restore it. Time is a count of seconds since the start.
 * schedule records each entry with its due time and a sequence number, and advance runs the
 * entries in order.
 */
#include "ManualClock.h"

#include <algorithm>

namespace platform {

std::shared_ptr<ManualClock> ManualClock::install(QDateTime start)
{
    auto clock = std::shared_ptr<ManualClock>(new ManualClock);
    clock->m_start = start;
    clock->m_previous = MainQueue::setBackend(clock);
    clock->m_installed = true;
    WallClock::setShared(clock);
    return clock;
}

ManualClock::~ManualClock() = default;

void ManualClock::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    MainQueue::setBackend(m_previous);
    // Passing null puts the system's clock back.
    WallClock::setShared(nullptr);
}

void ManualClock::schedule(double seconds, MainQueue::Work work)
{
    std::lock_guard lock(m_mutex);
    // Negative delays count as zero, and the sequence number orders entries that fall due at the
    // same time.
    m_entries.push_back({m_now + std::max(0.0, seconds), m_sequence++, std::move(work)});
}

void ManualClock::advance(double seconds)
{
    // The target is fixed at the start, so work queued during the run still runs if it falls due
    // by then.
    const double target = m_now + std::max(0.0, seconds);
    for (;;) {
        MainQueue::Work work;
        {
            std::lock_guard lock(m_mutex);
            auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
                return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
            });
            // The tolerance keeps float sums such as 0.1 + 0.2 (0.30000000000000004) from missing
            // a target of 0.3.
            if (next == m_entries.end() || next->due > target + 1e-9)
                break;
            m_now = std::max(m_now, next->due);
            work = std::move(next->work);
            m_entries.erase(next);
        }
        work();
    }
    std::lock_guard lock(m_mutex);
    m_now = target;
}

int ManualClock::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

QDateTime ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    // Rounds to the nearest millisecond: 0.0016 s gives 1.6 + 0.5, which truncates to 2 ms.
    return m_start.addMSecs(qint64(m_now * 1000.0 + 0.5));
}

} // namespace platform

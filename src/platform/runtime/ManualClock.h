#pragma once

#include "MainQueue.h"
#include "WallClock.h"

#include <QDateTime>

#include <mutex>
#include <vector>

namespace platform {

// A main queue whose time moves only when a test advances it. Installs itself while alive and also
// drives the wall clock, so "now" moves with the queue.
class ManualClock : public MainQueue::Backend, public WallClock, public std::enable_shared_from_this<ManualClock> {
public:
    static std::shared_ptr<ManualClock> install(QDateTime start = QDateTime(QDate(2025, 3, 7), QTime(9, 41, 5), Qt::UTC));
    ~ManualClock() override;

    void schedule(double seconds, MainQueue::Work work) override;

    // Runs everything due up to now + seconds, in due order (equal times in queueing order), including work that
    // the run itself queues within that window.
    void advance(double seconds);
    // Runs the work queued for the current instant (the "next turn").
    void runPending() { advance(0); }
    int pendingCount() const;
    double elapsed() const { return m_now; }
    QDateTime now() const;
    QDateTime currentTime() const override { return now(); }

    void uninstall();

private:
    struct Entry {
        double due;
        quint64 sequence;
        MainQueue::Work work;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    double m_now = 0;
    quint64 m_sequence = 0;
    QDateTime m_start;
    std::shared_ptr<MainQueue::Backend> m_previous;
    bool m_installed = false;
};

} // namespace platform

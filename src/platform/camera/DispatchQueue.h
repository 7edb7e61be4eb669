#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// A serial queue with a thread of its own: work runs one item at a time, in the order queued. Destroying the queue
// runs what is already queued, then joins the thread.
class DispatchQueue {
public:
    using Work = std::function<void()>;

    explicit DispatchQueue(QString label);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue &) = delete;
    DispatchQueue &operator=(const DispatchQueue &) = delete;

    const QString &label() const { return m_label; }

    void async(Work work);
    // Runs the work on the queue and waits for it; everything queued before has run by then. Never call it from
    // the queue's own work.
    void sync(const Work &work);
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Work> m_work;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace platform

/*
 * Runs work on a dedicated thread, one item at a time. async() appends under the mutex and wakes
 * the thread, run() takes items until it is stopping with nothing left, and sync() waits on a
 * condition of its own for its item.
 */
#include "DispatchQueue.h"

#include <pthread.h>

namespace platform {

DispatchQueue::DispatchQueue(QString label)
    : m_label(std::move(label))
{
    // The thread starts in the constructor body, after every member has been built, because run()
    // uses them at once.
    m_thread = std::thread([this] { run(); });
    // The label shows in debuggers and top; Linux keeps 15 bytes of it.
    pthread_setname_np(m_thread.native_handle(), m_label.left(15).toUtf8().constData());
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DispatchQueue::async(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void DispatchQueue::sync(const Work &work)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    // The work captures locals by reference, which holds only because sync() does not return until
    // done is set.
    async([&] {
        if (work)
            work();
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

void DispatchQueue::run()
{
    for (;;) {
        Work work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            // Woken with work still queued, the loop keeps running it and exits only once it is
            // stopping and the queue is empty, so destruction drains the queue.
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
    }
}

} // namespace platform

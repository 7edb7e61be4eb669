/*
 * Sends immediate and delayed work through a replaceable backend held by SharedService. By default
 * that backend posts to the Qt event loop of the main thread. Timer builds on asyncAfter: a shared
 * State holds a valid flag under a mutex, and the queued work runs the block only if the flag is
 * still set, clearing it first so the block runs at most once.
 */
#include "MainQueue.h"

#include "platform/foundation/SharedService.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <mutex>

namespace platform {
namespace {

// Runs work on the Qt event loop of the main thread.
class EventLoopBackend : public MainQueue::Backend {
public:
    void schedule(double seconds, MainQueue::Work work) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        // Without an application object the work is dropped.
        if (!app)
            return;
        // Rounds up: 0.0015 s gives 2 ms, and zero or negative gives 0.
        const int ms = seconds <= 0 ? 0 : int(std::ceil(seconds * 1000.0));
        // A queued call on the application object moves to the main thread, so any QTimer is
        // created there.
        QMetaObject::invokeMethod(
            app,
            [ms, work = std::move(work)]() mutable {
                if (ms == 0)
                    work();
                else
                    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
            },
            Qt::QueuedConnection);
    }
};

using SharedBackend = SharedService<MainQueue::Backend, EventLoopBackend>;

} // namespace

void MainQueue::async(Work work)
{
    backend()->schedule(0, std::move(work));
}

void MainQueue::asyncAfter(double seconds, Work work)
{
    backend()->schedule(seconds, std::move(work));
}

std::shared_ptr<MainQueue::Backend> MainQueue::setBackend(std::shared_ptr<Backend> backend)
{
    return SharedBackend::replace(std::move(backend));
}

std::shared_ptr<MainQueue::Backend> MainQueue::backend()
{
    return SharedBackend::get();
}

struct Timer::State {
    std::mutex mutex;
    bool valid = true;
};

Timer::Timer(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

std::shared_ptr<Timer> Timer::scheduledTimer(double seconds, std::function<void(Timer &)> block)
{
    auto state = std::make_shared<State>();
    // The constructor is private, so make_shared cannot call it.
    std::shared_ptr<Timer> timer(new Timer(state));
    std::weak_ptr<Timer> weak = timer;
    // The timer is captured weakly so the queued work does not keep it alive, while the state is
    // shared and outlives it.
    MainQueue::asyncAfter(seconds, [state, weak, block = std::move(block)] {
        {
            std::lock_guard lock(state->mutex);
            if (!state->valid)
                return;
            // Cleared before the block runs, so isValid is false inside the block.
            state->valid = false;
        }
        // The block may be given a timer its owner already dropped; a stand-in keeps the call well defined.
        if (auto timer = weak.lock()) {
            block(*timer);
        } else {
            Timer orphan(state);
            block(orphan);
        }
    });
    return timer;
}

void Timer::invalidate()
{
    std::lock_guard lock(m_state->mutex);
    m_state->valid = false;
}

bool Timer::isValid() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->valid;
}

} // namespace platform

#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

// The main queue of the process. Every delay of the system goes through it so that tests can drive time by hand.
// Work can be queued from any thread; it always runs on the main thread.
class MainQueue {
public:
    using Work = std::function<void()>;

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void schedule(double seconds, Work work) = 0;
    };

    static void async(Work work);
    static void asyncAfter(double seconds, Work work);

    // Replaces the backend (tests install a ManualClock); returns the previous one.
    static std::shared_ptr<Backend> setBackend(std::shared_ptr<Backend> backend);
    static std::shared_ptr<Backend> backend();
};

// A one-shot timer on the main queue that can be invalidated before it fires.
class Timer {
public:
    static std::shared_ptr<Timer> scheduledTimer(double seconds, std::function<void(Timer&)> block);

    void invalidate();
    bool isValid() const;

private:
    struct State;
    explicit Timer(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace platform

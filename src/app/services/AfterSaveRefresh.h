#pragma once

#include "platform/runtime/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <mutex>

namespace app {

// The application's one reaction to changes of its store: every save of any context restarts a 0.1 s timer, and
// when it fires the widgets are reloaded, the favourites pushed to the watch and the history cleaned up, on the
// main queue. A burst of saves costs one refresh. The application owns one and subscribes it.
class AfterSaveRefresh {
public:
    static constexpr double debounceInterval = 0.1;

    AfterSaveRefresh();
    ~AfterSaveRefresh();
    AfterSaveRefresh(const AfterSaveRefresh &) = delete;
    AfterSaveRefresh &operator=(const AfterSaveRefresh &) = delete;

    // From now on each did-save notification restarts the timer.
    void subscribe();

    void restartDebounceTimer();
    void refreshAfterSave();

    std::shared_ptr<platform::Timer> debounceTimer() const;

private:
    // Lets notifications and timers from any thread reach this object only while it lives.
    struct Link {
        std::mutex mutex;
        AfterSaveRefresh *owner = nullptr;
    };
    std::shared_ptr<Link> m_link;
    mutable std::mutex m_mutex;
    std::shared_ptr<platform::Timer> m_debounceTimer;
    platform::ObserverRegistration m_subscription;
};

} // namespace app

/*
 * Debounces store saves: each didSave notification restarts a timer, and when it fires the refresh
 * runs on the main queue, reloading widget timelines, syncing favourites to the watch and cleaning
 * up history. Callbacks reach the object only through a shared Link whose owner pointer the
 * destructor clears under its mutex, so late notifications and timers find no owner and do
 * nothing.
 */
#include "AfterSaveRefresh.h"

#include "app/watch/SessionManager.h"

#include "records/DataModel.h"

#include "platform/services/WidgetCenter.h"
#include "platform/store/ModelContext.h"

namespace app {

using records::DataModel;

AfterSaveRefresh::AfterSaveRefresh()
    : m_link(std::make_shared<Link>())
{
    m_link->owner = this;
}

AfterSaveRefresh::~AfterSaveRefresh()
{
    // Dropping the subscription first stops new notifications before the owner pointer is cleared.
    m_subscription = {};
    // A notification callback holds this mutex while restarting the timer, so the destructor waits
    // for it to finish.
    std::lock_guard lock(m_link->mutex);
    m_link->owner = nullptr;
}

void AfterSaveRefresh::subscribe()
{
    std::shared_ptr<Link> link = m_link;
    m_subscription = platform::ObserverRegistration(
        QString::fromLatin1(platform::store::didSaveObjectIDsNotification), [link](const platform::Notification &) {
            std::lock_guard lock(link->mutex);
            if (link->owner)
                link->owner->restartDebounceTimer();
        });
}

void AfterSaveRefresh::restartDebounceTimer()
{
    std::shared_ptr<Link> link = m_link;
    // m_mutex guards m_debounceTimer, which debounceTimer() also reads.
    std::lock_guard lock(m_mutex);
    if (m_debounceTimer)
        m_debounceTimer->invalidate();
    m_debounceTimer = platform::Timer::scheduledTimer(debounceInterval, [link](platform::Timer &) {
        // The timer only starts the work; the refresh itself runs as its own main-queue task.
        platform::MainQueue::async([link] {
            // The owner is read under the link's lock, so a cleared owner is seen and skipped.
            AfterSaveRefresh *owner = nullptr;
            {
                std::lock_guard lock(link->mutex);
                owner = link->owner;
            }
            if (owner)
                owner->refreshAfterSave();
        });
    });
}

void AfterSaveRefresh::refreshAfterSave()
{
    // The three refreshes run in this order on the main queue, once per debounced burst.
    platform::WidgetCenter::shared().reloadAllTimelines();
    SessionManager::shared().syncFavoritesToWatch();
    DataModel::shared().cleanUpHistory();
}

std::shared_ptr<platform::Timer> AfterSaveRefresh::debounceTimer() const
{
    std::lock_guard lock(m_mutex);
    return m_debounceTimer;
}

} // namespace app

/*
 * Keeps a map of observers under increasing tokens and calls the matching ones when a notification
 * is posted. ObserverRegistration ties a token's removal to an object's lifetime. post copies the
 * matching observers under the mutex and calls them after releasing it, so an observer may post,
 * add or remove without deadlock.
 */
#include "NotificationCenter.h"

#include <vector>

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, Observer observer)
{
    std::lock_guard lock(m_mutex);
    // Tokens start at 1 and only grow, so the map's order is the order of adding, and 0 never
    // names an observer.
    const Token token = m_next++;
    m_observers.emplace(token, Entry{name, std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(m_mutex);
    m_observers.erase(token);
}

void NotificationCenter::post(const QString &name, const QObject *object, const QVariantMap &userInfo)
{
    // Observers may add or remove observers while they run, so work on a snapshot.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_mutex);
        // An observer removed while post runs may still be called once, because the snapshot holds
        // its shared_ptr.
        for (const auto &[token, entry] : m_observers)
            if (entry.name.isEmpty() || entry.name == name)
                matching.push_back(entry.observer);
    }
    const Notification notification{name, object, userInfo};
    for (const auto &observer : matching)
        (*observer)(notification);
}

ObserverRegistration::ObserverRegistration(const QString &name, NotificationCenter::Observer observer,
                                           NotificationCenter &center)
    : m_center(&center)
    , m_token(center.addObserver(name, std::move(observer)))
{
}

ObserverRegistration::~ObserverRegistration()
{
    if (m_center)
        m_center->removeObserver(m_token);
}

// The moved-from registration loses its center, so its destructor removes nothing.
ObserverRegistration::ObserverRegistration(ObserverRegistration &&other) noexcept
    : m_center(std::exchange(other.m_center, nullptr))
    , m_token(other.m_token)
{
}

ObserverRegistration &ObserverRegistration::operator=(ObserverRegistration &&other) noexcept
{
    if (this != &other) {
        if (m_center)
            m_center->removeObserver(m_token);
        m_center = std::exchange(other.m_center, nullptr);
        m_token = other.m_token;
    }
    return *this;
}

} // namespace platform

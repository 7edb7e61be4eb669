#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <mutex>

class QObject;

namespace platform {

struct Notification {
    QString name;
    const QObject *object = nullptr;
    QVariantMap userInfo;
};

// The process-wide notification centre. Observers run on the posting thread, in the order they were added.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // An empty name observes every notification.
    Token addObserver(const QString &name, Observer observer);
    void removeObserver(Token token);
    void post(const QString &name, const QObject *object = nullptr, const QVariantMap &userInfo = {});

private:
    struct Entry {
        QString name;
        std::shared_ptr<Observer> observer;
    };
    std::mutex m_mutex;
    std::map<Token, Entry> m_observers;
    Token m_next = 1;
};

// Removes its observer when it goes away.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(const QString &name, NotificationCenter::Observer observer,
                         NotificationCenter &center = NotificationCenter::defaultCenter());
    ~ObserverRegistration();
    ObserverRegistration(const ObserverRegistration &) = delete;
    ObserverRegistration &operator=(const ObserverRegistration &) = delete;
    ObserverRegistration(ObserverRegistration &&other) noexcept;
    ObserverRegistration &operator=(ObserverRegistration &&other) noexcept;

private:
    NotificationCenter *m_center = nullptr;
    NotificationCenter::Token m_token = 0;
};

} // namespace platform

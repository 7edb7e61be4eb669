#pragma once

#include "UserDefault.h"

#include "platform/runtime/MainQueue.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace WendricCommon {

// A user-defaults key behind a property of an observable object. Writes through the owner store the value at once
// and announce the change on the main queue afterwards, so an observer that reads the property when told reads the
// new value. Every write announces, also when the value is unchanged.
template <typename Value>
class ObservableUserDefault {
public:
    ObservableUserDefault(Value wrappedValue, QString key, std::shared_ptr<platform::UserDefaults> container)
        : m_storage(std::move(wrappedValue), std::move(key), std::move(container))
    {
    }

    const QString &key() const { return m_storage.key(); }
    const Value &defaultValue() const { return m_storage.defaultValue(); }
    const std::shared_ptr<platform::UserDefaults> &container() const { return m_storage.container(); }

    Value wrappedValue() const { return m_storage.wrappedValue(); }
    // Stores without telling anyone.
    void setWrappedValue(const Value &value) { m_storage.setWrappedValue(value); }

    // The owner's path: store now, then run the owner's announcement on the main queue while the owner lives.
    void set(QObject *owner, const Value &value, std::function<void()> announcement)
    {
        m_storage.setWrappedValue(value);
        QPointer<QObject> guard(owner);
        platform::MainQueue::async([guard, announcement = std::move(announcement)] {
            if (guard && announcement)
                announcement();
        });
    }

private:
    UserDefault<Value> m_storage;
};

} // namespace WendricCommon

#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace WendricCommon {

// One key of a user-defaults store with a default that answers while the key holds no value of type Value.
// The default is never written to the store. Value is one of the property-list types of platform::propertyListAs.
template <typename Value>
class UserDefault {
public:
    UserDefault(Value wrappedValue, QString key, std::shared_ptr<platform::UserDefaults> container)
        : m_key(std::move(key))
        , m_defaultValue(std::move(wrappedValue))
        , m_container(std::move(container))
    {
    }

    const QString &key() const { return m_key; }
    const Value &defaultValue() const { return m_defaultValue; }
    const std::shared_ptr<platform::UserDefaults> &container() const { return m_container; }

    // A stored value of another type reads as the default; the platform's conversions apply (a 0 or 1 serves as a
    // Boolean).
    Value wrappedValue() const
    {
        if (m_container) {
            if (auto stored = platform::propertyListAs<Value>(m_container->object(m_key)))
                return *stored;
        }
        return m_defaultValue;
    }

    void setWrappedValue(const Value &value)
    {
        if (m_container)
            m_container->set(QVariant::fromValue(value), m_key);
    }

private:
    QString m_key;
    Value m_defaultValue;
    std::shared_ptr<platform::UserDefaults> m_container;
};

} // namespace WendricCommon

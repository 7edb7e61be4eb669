#pragma once

#include "Binding.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace platform {

// A Boolean kept in the program's standard defaults under a key, with the default that answers while the key holds
// none. Read anew each time, so a value stored by an earlier run is seen; a write stores it and notifies.
class AppStorageBool : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    AppStorageBool(bool defaultValue, QString key, QObject *parent = nullptr)
        : QObject(parent)
        , m_key(std::move(key))
        , m_default(defaultValue)
    {
    }

    QString key() const { return m_key; }
    bool value() const
    {
        return propertyListAs<bool>(UserDefaults::standard().object(m_key)).value_or(m_default);
    }
    void setValue(bool value)
    {
        UserDefaults::standard().set(value, m_key);
        emit valueChanged();
    }
    Binding<bool> binding() { return Binding<bool>::property(this, &AppStorageBool::value, &AppStorageBool::setValue, &AppStorageBool::valueChanged); }

signals:
    void valueChanged();

private:
    QString m_key;
    bool m_default;
};

} // namespace platform

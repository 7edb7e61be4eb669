#pragma once

#include <QString>

#include <stdexcept>

namespace platform::store {

// What a fetch, a save or the opening of a store throws; description() is the text shown to people.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }

    QString description() const { return m_description; }

private:
    QString m_description;
};

} // namespace platform::store

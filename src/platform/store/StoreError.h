#pragma once

#include "platform/foundation/Console.h"

#include <QString>

#include <stdexcept>
#include <utility>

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

// Runs store work; a StoreError it throws is written to the console. Returns false when one was.
template <typename Work>
bool runOrPrint(Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const StoreError &error) {
        print(error.description());
        return false;
    }
}

} // namespace platform::store

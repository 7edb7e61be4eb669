#pragma once

#include "platform/foundation/Console.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace platform::store {

// What a fetch, a save or the opening of a store throws; description() is the text shown to people.
class StoreError : public std::runtime_error {
public:
    // What the failure says about the store. Only a store shown to be damaged (pages SQLite cannot read as a
    // database, a failed integrity check, contents that are not a store of ours) is the store's own fault; a busy
    // store (another program's write went on past the wait), a full disk and the machine's other troubles (out of
    // file descriptors or memory, no permission, a read-only folder, an I/O error) pass, and so does a store that a
    // newer build of ours wrote: sound, only not ours to read.
    enum class Cause { store, busy, diskFull, machine, newer };

    explicit StoreError(const QString &description, Cause cause = Cause::store)
        : std::runtime_error(description.toStdString())
        , m_description(description)
        , m_cause(cause)
    {
    }

    QString description() const { return m_description; }
    Cause cause() const { return m_cause; }
    bool isPassing() const { return m_cause != Cause::store; }

private:
    QString m_description;
    Cause m_cause;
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

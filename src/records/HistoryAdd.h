#pragma once

#include "records/Records.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace platform::store {
class ModelContext;
}

namespace records {

// One entry on its way into the history of a context that does not wait for the store (the main context): tried at
// once under the history rules, and while another program is saving, tried again whole on the event loop until the
// busy bound has passed. A try that fails leaves nothing in the context; the entry waits here meanwhile. When the
// program ends while the entry waits, it is tried once more, waiting within the end's bound (ProgramEnd). Ends once
// saved, given up on (the error is written to the console, at the end with the code) or dropped, and goes by itself;
// an entry given up on or dropped goes to the add's parent.
class HistoryAdd : public QObject {
    Q_OBJECT

public:
    // Saved, or the error's description.
    using Done = std::function<void(bool saved, const QString &failure)>;

    // Tries at once: done may be told before this returns.
    HistoryAdd(platform::store::ModelContext &context, History *history, Done done, QObject *parent = nullptr);

    History *history() const { return m_history; }
    bool isPending() const { return !m_ended; }
    // The entry is no longer wanted: no further try, and done is not told.
    void drop();

private:
    void attempt();
    void end();

    QPointer<platform::store::ModelContext> m_context;
    QPointer<History> m_history;
    Done m_done;
    int m_retries = 0;
    bool m_ended = false;
};

} // namespace records

#include "HistoryAdd.h"

#include "records/DataModel.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/ProgramEnd.h"
#include "platform/store/BusyStore.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"

namespace records {

using platform::store::StoreError;

HistoryAdd::HistoryAdd(platform::store::ModelContext &context, History *history, Done done, QObject *parent)
    : QObject(parent)
    , m_context(&context)
    , m_history(history)
    , m_done(std::move(done))
{
    attempt();
    // A program that ends while the entry waits tries it once more, waiting for the store within the end's bound.
    if (!m_ended)
        platform::ProgramEnd::add(this, platform::ProgramEnd::Stage::waitingWork, [this] { attempt(); });
}

void HistoryAdd::attempt()
{
    if (m_ended)
        return;
    if (!m_context || !m_history) {
        end();
        return;
    }
    try {
        DataModel::addHistory(*m_context, m_history);
    } catch (const StoreError &error) {
        // The context let go of the entry: it waits here, and nothing of this try is written later.
        if (!m_history->parent())
            m_history->setParent(this);
        const bool ending = platform::ProgramEnd::hasBegun();
        if (!ending && error.cause() == StoreError::Cause::busy && m_retries < platform::store::busyRetries()) {
            ++m_retries;
            platform::MainQueue::asyncAfter(platform::store::busyRetryInterval, [self = QPointer(this)] {
                if (self)
                    self->attempt();
            });
            return;
        }
        // Its length, not its text: a code may hold a password, and the console may end up in a session log.
        platform::print(ending ? QStringLiteral("Not stored as the program ends (%1): a code of %2 characters")
                                     .arg(error.description())
                                     .arg(m_history->url().size())
                               : error.description());
        end();
        if (m_done)
            m_done(false, error.description());
        return;
    }
    end();
    if (m_done)
        m_done(true, QString());
}

void HistoryAdd::drop()
{
    end();
}

void HistoryAdd::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Without a parent to take it, the entry goes with the add.
    if (m_history && m_history->parent() == this && parent())
        m_history->setParent(parent());
    deleteLater();
}

} // namespace records

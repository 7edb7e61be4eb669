/*
 * A context keeps the records it owns in three pending lists, inserted, updated and deleted. It
 * writes them to the shared SQLite connection in one transaction: inserts, then updates, then
 * deletions. After the commit, settle assigns the new keys, registers the records and announces
 * the save. Fetched rows are registered per record type by primary key, so while a record stays
 * registered, its row yields that same object. Deleted or vanished records are retired and freed
 * on a later event-loop turn once nothing holds them. Changes queue an autosave on the main queue,
 * and busy failures are retried every busyRetryInterval.
 */
#include "ModelContext.h"

#include "BusyStore.h"
#include "ModelContainer.h"
#include "SQLiteConnection.h"
#include "StoreError.h"

#include "platform/runtime/MainQueue.h"
#include "platform/runtime/ProgramEnd.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

namespace platform::store {
namespace {

// No value sorts before any value, as the platform orders optionals.
int compareValues(const QVariant &a, const QVariant &b, AttributeType type)
{
    // A missing value sorts first: a missing and b present gives 0 - 1 = -1, and two missing
    // values compare equal.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    switch (type) {
    case AttributeType::string:
        return a.toString().compare(b.toString());
    case AttributeType::real: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case AttributeType::date: {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case AttributeType::uuid: {
        const QUuid x = a.toUuid(), y = b.toUuid();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
    // Reached only for a type the switch does not list; such values compare equal, so stable_sort
    // keeps their order.
    return 0;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Validity must match first, and only two present values are compared with ==.
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

void emitFieldSignal(PersistentModel *model, const QString &field)
{
    const QMetaObject *meta = model->metaObject();
    // A field without a property of that name, or whose property has no notify signal, emits
    // nothing.
    const int index = meta->indexOfProperty(field.toUtf8().constData());
    // Invoked directly, so listeners have run before refresh emits for the next field.
    if (index >= 0 && meta->property(index).hasNotifySignal())
        meta->property(index).notifySignal().invoke(model, Qt::DirectConnection);
}

// Columns come in the attributes' order, on which binding by position and reading by index both
// rely.
QString columnList(const EntityDescription &entity)
{
    QStringList columns;
    for (const Attribute &attribute : entity.attributes)
        columns << quotedName(attribute.name);
    return columns.join(QStringLiteral(", "));
}

} // namespace

// One prepared statement per record type and kind of change, made when a save first needs it.
class ModelContext::ChangeStatements {
public:
    explicit ChangeStatements(sqlite3 *handle)
        : m_handle(handle)
    {
    }

    // Keyed by the entity's address and the change. The statement is reset before it is handed
    // out, so each caller binds and steps it afresh.
    Statement &of(const EntityDescription &entity, RowChange change)
    {
        // operator[] creates an empty slot the first time a pair is asked for, and the next line
        // fills it.
        std::unique_ptr<Statement> &slot = m_statements[{&entity, change}];
        if (!slot)
            slot = std::make_unique<Statement>(m_handle, sql(entity, change));
        slot->reset();
        return *slot;
    }

private:
    static QString sql(const EntityDescription &entity, RowChange change);

    sqlite3 *m_handle;
    std::map<std::pair<const EntityDescription *, RowChange>, std::unique_ptr<Statement>> m_statements;
};

QString ModelContext::ChangeStatements::sql(const EntityDescription &entity, RowChange change)
{
    switch (change) {
    case RowChange::insert: {
        QStringList marks;
        // One placeholder per attribute: three attributes give VALUES (?, ?, ?).
        for (size_t i = 0; i < entity.attributes.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedName(entity.name), columnList(entity), marks.join(QStringLiteral(", ")));
    }
    case RowChange::update: {
        QStringList sets;
        for (const Attribute &attribute : entity.attributes)
            sets << quotedName(attribute.name) + QStringLiteral(" = ?");
        // The key's placeholder follows every attribute's, which is why writeUpdates binds the key
        // at attributes.size() + 1.
        return QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?")
            .arg(quotedName(entity.name), sets.join(QStringLiteral(", ")));
    }
    case RowChange::remove:
        return QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(quotedName(entity.name));
    }
    // Not reached for the three listed changes.
    return {};
}

// Shares the container's connection, store identifier and save permission, but not the main
// context's pending lists or registry, so the same row fetched here is a different record object.
ModelContext::ModelContext(ModelContainer &container, QObject *parent)
    : ModelContext(Store{container.m_connection, container.m_storeIdentifier, container.m_configuration.allowsSave},
                   container.m_schema, true, parent)
{
}

// postsSaves decides whether announceSave also posts the save's identifiers to NotificationCenter.
ModelContext::ModelContext(Store store, Schema schema, bool postsSaves, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_schema(std::move(schema))
    , m_postsSaves(postsSaves)
{
    // Nothing the user did may be lost at exit, even when the last change came after the last turn of the queue.
    ProgramEnd::add(this, ProgramEnd::Stage::saves, [this] { storeAtEnd(true); });
}

// Skipped when a store at the program's end already failed and nothing changed since then, so the
// same failure is not printed twice.
ModelContext::~ModelContext()
{
    // The last chance to write what is pending; nobody is left to hear of it.
    if (!m_leftAtEnd)
        storeAtEnd(false);
    // The records go with the context (they are its children); they must not call back while it is going.
    for (QObject *child : children())
        if (auto *model = qobject_cast<PersistentModel *>(child))
            model->m_context = nullptr;
}

// A record still on the calling thread is moved to the context's thread before it is parented,
// because Qt parents and children must share a thread.
void ModelContext::adopt(PersistentModel *model)
{
    model->m_context = this;
    if (model->thread() != thread() && model->thread() == QThread::currentThread())
        model->moveToThread(thread());
    model->setParent(this);
}

QList<PersistentModel *> ModelContext::fetch(const EntityDescription &entity, const SortDescriptors &sortBy)
{
    // The check is by the entity's address, so an entity description of the same name from another
    // schema version is refused.
    if (!m_schema.contains(&entity))
        throw StoreError(QStringLiteral("%1 is not a record type of schema version %2")
                             .arg(entity.name, m_schema.version.text()));
    std::vector<int> sortIndexes;
    for (const SortDescriptor &descriptor : sortBy) {
        const int index = entity.indexOf(descriptor.keyPath);
        // A sort key that is not an attribute fails before anything is read.
        if (index < 0)
            throw StoreError(QStringLiteral("%1 has no field %2 to sort by").arg(entity.name, descriptor.keyPath));
        sortIndexes.push_back(index);
    }

    QList<PersistentModel *> results;
    // Unsaved inserts are the newest of all.
    for (auto it = m_inserted.rbegin(); it != m_inserted.rend(); ++it)
        if (&(*it)->entity() == &entity)
            results.append(*it);

    QList<PersistentModel *> refreshed;
    {
        // The connection's mutex is held for the whole read, including making new records and
        // retiring vanished ones.
        std::lock_guard lock(m_store.connection->mutex());
        // Newest key first; with the unsaved inserts ahead of them, the unsorted result runs from
        // newest to oldest.
        Statement select(m_store.connection->handle(), QStringLiteral("SELECT Z_PK, %1 FROM %2 ORDER BY Z_PK DESC")
                                                            .arg(columnList(entity), quotedName(entity.name)));
        QHash<qint64, PersistentModel *> &registered = m_registered[entity.name];
        const int fieldCount = int(entity.attributes.size());
        // One buffer reused for every row; refresh and BackingData copy from it.
        std::vector<QVariant> stored(static_cast<size_t>(fieldCount));
        QSet<qint64> seen;
        while (select.step()) {
            const qint64 key = select.int64(0);
            seen.insert(key);
            for (int i = 0; i < fieldCount; ++i)
                stored[size_t(i)] = select.value(i + 1, entity.attributes[size_t(i)].type);
            if (PersistentModel *known = registered.value(key)) {
                // A record deleted here but not yet saved is left out of the results, although its
                // row still exists.
                if (known->m_deleted)
                    continue;
                // Another context may have saved new values; our own unsaved changes win.
                if (!m_updated.contains(known))
                    refresh(known, stored, refreshed);
                results.append(known);
                continue;
            }
            BackingData data;
            data.entity = &entity;
            data.values = stored;
            data.primaryKey = key;
            data.storeIdentifier = m_store.storeIdentifier;
            // Registered right away, so the next fetch of this key returns this same object.
            PersistentModel *model = entity.make(std::move(data));
            adopt(model);
            registered.insert(key, model);
            results.append(model);
        }
        // Rows another context or program deleted: their records are no longer the store's.
        if (seen.size() < registered.size()) {
            // After the loop every seen key is registered, so only a smaller seen set can mean
            // vanished rows. Each missing key is retired and unregistered, except records deleted
            // here, which forgetDeleted handles after the save.
            for (auto it = registered.begin(); it != registered.end();) {
                if (seen.contains(it.key()) || it.value()->m_deleted) {
                    ++it;
                    continue;
                }
                retire(it.value());
                it = registered.erase(it);
            }
        }
    }
    // One objectsDidChange for the whole fetch, sent after the lock is released and only when some
    // field really changed.
    if (!refreshed.isEmpty())
        emit objectsDidChange();

    if (!sortBy.empty()) {
        // Descriptors are tried in turn. Sorting by name and then by date in reverse, two records
        // with the same name put the later date first; records equal on every key keep their
        // newest-first order.
        std::stable_sort(results.begin(), results.end(), [&](PersistentModel *a, PersistentModel *b) {
            for (size_t i = 0; i < sortBy.size(); ++i) {
                const int index = sortIndexes[i];
                // Values come from the records themselves, so unsaved inserts and changes sort by
                // their current values.
                int order = compareValues(a->value(index), b->value(index), entity.attributes[size_t(index)].type);
                if (sortBy[i].order == SortOrder::reverse)
                    order = -order;
                if (order != 0)
                    return order < 0;
            }
            // Equal records answer false, as a strict ordering requires.
            return false;
        });
    }
    return results;
}

// Only fields that differ are copied and signalled; a record that differs nowhere is not added to
// refreshed.
void ModelContext::refresh(PersistentModel *model, const std::vector<QVariant> &stored,
                           QList<PersistentModel *> &refreshed)
{
    const EntityDescription &entity = model->entity();
    QStringList changedFields;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!sameValue(model->m_data.values[i], stored[i])) {
            model->m_data.values[i] = stored[i];
            changedFields << entity.attributes[i].name;
        }
    }
    if (changedFields.isEmpty())
        return;
    refreshed.append(model);
    for (const QString &field : changedFields)
        emitFieldSignal(model, field);
}

// Reads nothing from the store: it only tells listeners to read again, and their next fetch
// refreshes the records.
void ModelContext::refreshAllObjects()
{
    emit objectsDidChange();
}

void ModelContext::insert(PersistentModel *model)
{
    if (!model)
        return;
    // Inserting a record already in this context changes nothing unless the record was deleted.
    if (model->m_context == this) {
        // Inserting a record deleted before the save takes it back.
        if (!model->m_deleted)
            return;
        // A stored record deleted here comes back by leaving m_deleted. An unsaved insert that
        // deleteModel took out of m_inserted goes back into it.
        const auto deleted = std::find(m_deleted.begin(), m_deleted.end(), model);
        if (deleted != m_deleted.end())
            m_deleted.erase(deleted);
        else
            m_inserted.push_back(model);
        // Unretired, so releaseRetired does not free a record that is in use again.
        model->m_retired = false;
        m_retired.remove(model);
        model->m_deleted = false;
        emit model->isDeletedChanged();
        changed();
        return;
    }
    if (model->m_context) {
        qWarning("A record that belongs to another context cannot be inserted");
        return;
    }
    if (!m_schema.contains(&model->entity())) {
        qWarning("%s is not a record type of this context's schema", qPrintable(model->entity().name));
        return;
    }
    adopt(model);
    // A deleted flag carried in from elsewhere is cleared, since the insert makes the record live
    // here.
    if (model->m_deleted) {
        model->m_deleted = false;
        emit model->isDeletedChanged();
    }
    m_inserted.push_back(model);
    changed();
}

PersistentModel *ModelContext::insert(const EntityDescription &entity, const QVariantMap &values)
{
    // Starts from the entity's defaults. Keys that name no attribute are ignored, and matching
    // values are taken as given.
    BackingData data = BackingData::withDefaults(entity);
    for (size_t i = 0; i < entity.attributes.size(); ++i) {
        const auto found = values.constFind(entity.attributes[i].name);
        if (found != values.constEnd())
            data.values[i] = *found;
    }
    PersistentModel *model = entity.make(std::move(data));
    // When insert refuses the record, it is still returned, without a context or a parent.
    insert(model);
    return model;
}

void ModelContext::deleteModel(PersistentModel *model)
{
    // Null records, records of another context and records already deleted are ignored, so
    // deleting twice changes nothing.
    if (!model || model->m_context != this || model->m_deleted)
        return;
    const auto inserted = std::find(m_inserted.begin(), m_inserted.end(), model);
    if (inserted != m_inserted.end()) {
        m_inserted.erase(inserted); // never stored: nothing to delete in the store
        // Retired now and freed on a later event-loop turn once nothing holds it, unless it is
        // inserted again first.
        retire(model);
    } else {
        m_deleted.push_back(model);
    }
    // Its pending field changes are dropped; they never reach the store.
    m_updated.remove(model);
    model->m_deleted = true;
    emit model->isDeletedChanged();
    changed();
}

bool ModelContext::hasChanges() const
{
    return !m_inserted.empty() || !m_deleted.empty() || !m_updated.isEmpty();
}

void ModelContext::modelDidChange(PersistentModel *model)
{
    if (model->m_deleted)
        return;
    // Only a stored record, with a key above 0, joins m_updated; an unsaved insert writes its
    // current values when it is inserted.
    if (model->m_data.primaryKey > 0)
        m_updated.insert(model);
    changed();
}

void ModelContext::changed()
{
    // Any change clears this flag, so the destructor tries once more to store.
    m_leftAtEnd = false;
    emit objectsDidChange();
    // At most one autosave is queued at a time, and it saves every change made before it runs.
    if (m_autosaveEnabled && !m_autosaveScheduled)
        scheduleAutosave();
}

void ModelContext::scheduleAutosave(double after)
{
    // Work the queue drops without running it (no event loop yet, a queue replaced) must not leave the context
    // believing a save is on its way: the next change schedules again.
    struct Turn {
        // A QPointer, so a context deleted before the work is destroyed is never touched.
        QPointer<ModelContext> context;
        bool ran = false;
        ~Turn()
        {
            if (!ran && context)
                context->m_autosaveScheduled = false;
        }
    };
    // Set before queueing; the Turn's destructor clears it if the work is dropped without running.
    m_autosaveScheduled = true;
    auto turn = std::make_shared<Turn>();
    turn->context = this;
    MainQueue::Work work = [turn] {
        turn->ran = true;
        if (turn->context)
            turn->context->autosave();
    };
    // Busy retries pass a positive delay; 0 means the next main-queue turn.
    if (after > 0)
        MainQueue::asyncAfter(after, std::move(work));
    else
        MainQueue::async(std::move(work));
}

void ModelContext::autosave()
{
    // Cleared first, so a change made during the save queues a new autosave.
    m_autosaveScheduled = false;
    if (!hasChanges()) {
        m_busyRetries = 0;
        return;
    }
    try {
        save();
        m_busyRetries = 0;
    } catch (const StoreError &error) {
        // Another program is saving: tried again later rather than waited for on this thread.
        if (error.cause() == StoreError::Cause::busy && m_busyRetries < busyRetries()) {
            // With the default 60 s bound, up to 600 retries 0.1 s apart run before the error is
            // printed.
            ++m_busyRetries;
            scheduleAutosave(busyRetryInterval);
            return;
        }
        // Any other error, or a busy error after the last retry, is printed and the changes stay
        // pending for the next save or change.
        m_busyRetries = 0;
        print(error.description());
    }
}

void ModelContext::save()
{
    // Inside a transaction the transaction saves, once, when its block is done.
    if (!m_inTransaction)
        store(true, writeWait());
}

std::chrono::milliseconds ModelContext::writeWait() const
{
    // As the program ends every write may wait, the main thread's too, but all of them together only within the
    // end's bound.
    if (ProgramEnd::hasBegun())
        return std::chrono::milliseconds(ProgramEnd::remainingMilliseconds());
    // A context that waits gets the connection's busy timeout; the main context, with waiting off,
    // gets 0 and fails as busy at once.
    return m_waitsForStore ? SQLiteConnection::busyTimeout : std::chrono::milliseconds(0);
}

void ModelContext::storeAtEnd(bool announce)
{
    // A context with autosave off stores nothing here, and its pending changes are left.
    if (!m_autosaveEnabled || !hasChanges())
        return;
    // Before the end has begun, as in the destructor, the full busy timeout applies, even to the
    // main context.
    const std::chrono::milliseconds wait = ProgramEnd::hasBegun() ? writeWait() : SQLiteConnection::busyTimeout;
    try {
        store(announce, wait);
    } catch (const StoreError &error) {
        print(QStringLiteral("Not written as the program ends (%1): %2")
                  .arg(error.description(), pendingDescription()));
        m_leftAtEnd = true;
    }
}

QString ModelContext::pendingDescription() const
{
    // "1 new History record, changes to 2 Favorite records, the deletion of 1 History record"
    const auto counted = [](const auto &models, const QString &form) {
        std::map<QString, int> counts;
        for (const PersistentModel *model : models)
            ++counts[model->entity().name];
        QStringList parts;
        for (const auto &[entity, count] : counts)
            parts << form.arg(count).arg(entity, count == 1 ? QString() : QStringLiteral("s"));
        return parts;
    };
    return (counted(m_inserted, QStringLiteral("%1 new %2 record%3")) +
            counted(m_updated, QStringLiteral("changes to %1 %2 record%3")) +
            counted(m_deleted, QStringLiteral("the deletion of %1 %2 record%3")))
        .join(QStringLiteral(", "));
}

void ModelContext::transaction(const std::function<void()> &block)
{
    // A nested call runs its block inside the outer transaction; only the outermost call commits.
    if (m_inTransaction) {
        block();
        return;
    }
    // A copy of the pending lists, put back if the block, the check or the write throws.
    const Pending before{m_inserted, m_deleted, m_updated};
    std::vector<qint64> newKeys;
    try {
        // Begun before the block, so the block's fetches read inside the same transaction that
        // then writes.
        Transaction transaction(*m_store.connection, writeWait());
        m_inTransaction = true;
        try {
            block();
        } catch (...) {
            // Cleared before rethrowing, or later save calls would keep skipping their write.
            m_inTransaction = false;
            throw;
        }
        m_inTransaction = false;
        // settle is skipped as well, so nothing is announced.
        if (!hasChanges())
            return; // nothing written: the transaction rolls back
        checkSavable();
        newKeys = writeChanges();
        transaction.commit();
    } catch (...) {
        // Left pending, the block's changes would be written by a later save without the reads they came from.
        restorePending(before);
        throw;
    }
    // Runs after the commit and outside the try, so the pending lists are no longer restored from
    // here on.
    settle(newKeys, true);
}

void ModelContext::restorePending(const Pending &before)
{
    auto contains = [](const std::vector<PersistentModel *> &list, PersistentModel *model) {
        return std::find(list.begin(), list.end(), model) != list.end();
    };
    // Unchanged lists return without any signal.
    if (m_inserted == before.inserted && m_deleted == before.deleted && m_updated == before.updated)
        return;
    std::vector<PersistentModel *> touched;
    // Records first inserted during the block are left without a context or a parent again.
    for (PersistentModel *model : m_inserted) {
        if (contains(before.inserted, model))
            continue;
        // Out of the context again, as before it was inserted.
        model->m_context = nullptr;
        model->setParent(nullptr);
    }
    // Records deleted during the block, and records whose insert the block undid by deleting them,
    // both come back to life.
    for (PersistentModel *model : m_deleted)
        if (!contains(before.deleted, model))
            touched.push_back(model);
    for (PersistentModel *model : before.inserted)
        if (model->m_deleted)
            touched.push_back(model);
    m_inserted = before.inserted;
    m_deleted = before.deleted;
    m_updated = before.updated;
    // Unretired, so releaseRetired does not free them.
    for (PersistentModel *model : touched) {
        model->m_deleted = false;
        model->m_retired = false;
        m_retired.remove(model);
        emit model->isDeletedChanged();
    }
    emit objectsDidChange();
}

// Unlike transaction, a failure here leaves the pending lists as they are, so the next save writes
// them again.
void ModelContext::store(bool announce, std::chrono::milliseconds wait)
{
    if (!hasChanges())
        return;
    checkSavable();
    std::vector<qint64> newKeys;
    {
        // If writeChanges throws, the transaction is never committed and settle does not run.
        Transaction transaction(*m_store.connection, wait);
        newKeys = writeChanges();
        transaction.commit();
    }
    settle(newKeys, announce);
}

// The store takes saves and every required field of a new or changed record has a value.
void ModelContext::checkSavable() const
{
    // A store opened without saving refuses every save, even one that would only delete.
    if (!m_store.allowsSave)
        throw StoreError(QStringLiteral("The store was opened without saving"));
    auto check = [](const PersistentModel *model) {
        for (size_t i = 0; i < model->entity().attributes.size(); ++i) {
            const Attribute &attribute = model->entity().attributes[i];
            // Only inserted and changed records are checked; deletions never need field values.
            if (!attribute.isOptional && !model->m_data.values[i].isValid())
                throw StoreError(QStringLiteral("The field %1 of a %2 record needs a value")
                                     .arg(attribute.name, model->entity().name));
        }
    };
    for (const PersistentModel *model : m_inserted)
        check(model);
    for (const PersistentModel *model : m_updated)
        check(model);
}

// Runs inside the caller's transaction; returns the keys the inserted rows were given, in insertion order.
std::vector<qint64> ModelContext::writeChanges()
{
    // Statements are prepared again for each write, at most one per record type and kind of
    // change, and go when this returns.
    ChangeStatements statements(m_store.connection->handle());
    // Inserts come first, and in the order of m_inserted, which registerInserted relies on to
    // match keys to records.
    std::vector<qint64> newKeys = writeInserts(statements);
    writeUpdates(statements);
    writeDeletions(statements);
    return newKeys;
}

std::vector<qint64> ModelContext::writeInserts(ChangeStatements &statements)
{
    std::vector<qint64> newKeys;
    for (PersistentModel *model : m_inserted) {
        Statement &insert = statements.of(model->entity(), RowChange::insert);
        bindValues(insert, *model);
        insert.step();
        // The rowid of the row just inserted on this connection, read before the next insert
        // changes it.
        newKeys.push_back(sqlite3_last_insert_rowid(m_store.connection->handle()));
    }
    return newKeys;
}

void ModelContext::writeUpdates(ChangeStatements &statements)
{
    for (PersistentModel *model : m_updated) {
        Statement &update = statements.of(model->entity(), RowChange::update);
        bindValues(update, *model);
        // The key goes after every attribute's placeholder: two attributes put it at index 3.
        update.bindInt64(int(model->entity().attributes.size() + 1), model->m_data.primaryKey);
        update.step();
    }
}

void ModelContext::writeDeletions(ChangeStatements &statements)
{
    for (PersistentModel *model : m_deleted) {
        Statement &remove = statements.of(model->entity(), RowChange::remove);
        remove.bindInt64(1, model->m_data.primaryKey);
        remove.step();
    }
}

void ModelContext::bindValues(Statement &statement, const PersistentModel &model)
{
    const auto &attributes = model.entity().attributes;
    for (size_t i = 0; i < attributes.size(); ++i)
        statement.bind(int(i + 1), model.m_data.values[i], attributes[i].type);
}

// After the commit: the new rows' keys, the registry, the deleted records retired, and (with announce) the news.
void ModelContext::settle(const std::vector<qint64> &newKeys, bool announce)
{
    // Keys are registered before the identifiers are taken, so new records' identifiers carry
    // their keys. The identifiers are taken before forgetDeleted and the clearing, so deleted
    // records are still listed.
    registerInserted(newKeys);
    const QVariantMap changes = changedIdentifiers();
    forgetDeleted();
    // Moved out, so announceSave can tell exactly the records just stored.
    const std::vector<PersistentModel *> stored = std::exchange(m_inserted, {});
    m_updated.clear();
    m_deleted.clear();
    if (announce)
        announceSave(stored, changes);
}

void ModelContext::registerInserted(const std::vector<qint64> &newKeys)
{
    for (size_t i = 0; i < m_inserted.size(); ++i) {
        PersistentModel *model = m_inserted[i];
        // newKeys has one key per inserted record, in the same order.
        model->m_data.primaryKey = newKeys[i];
        model->m_data.storeIdentifier = m_store.storeIdentifier;
        m_registered[model->entity().name].insert(newKeys[i], model);
    }
}

QVariantMap ModelContext::changedIdentifiers() const
{
    auto identifiers = [](const auto &models) {
        QVariantList list;
        for (const PersistentModel *model : models)
            list << model->persistentModelID().uriRepresentation();
        return list;
    };
    return {{QStringLiteral("inserted_objectIDs"), identifiers(m_inserted)},
            {QStringLiteral("updated_objectIDs"), identifiers(m_updated)},
            {QStringLiteral("deleted_objectIDs"), identifiers(m_deleted)}};
}

void ModelContext::forgetDeleted()
{
    for (PersistentModel *model : m_deleted) {
        m_registered[model->entity().name].remove(model->m_data.primaryKey);
        retire(model);
    }
}

void ModelContext::announceSave(const std::vector<PersistentModel *> &stored, const QVariantMap &changes)
{
    // A stored insert now has a key, and with it a new persistent identifier.
    for (PersistentModel *model : stored)
        emit model->persistentModelIDChanged();
    emit objectsDidChange();
    emit didSave();
    // Posted with this context as the sender and the three identifier lists as the notification's
    // contents.
    if (m_postsSaves)
        NotificationCenter::defaultCenter().post(QString::fromLatin1(didSaveObjectIDsNotification), this, changes);
}

void ModelContext::retire(PersistentModel *model)
{
    model->m_retired = true;
    m_retired.insert(model);
    scheduleRelease();
}

void ModelContext::scheduleRelease()
{
    // At most one sweep is pending at a time. Without a QCoreApplication nothing is scheduled, and
    // retired records stay children of the context.
    if (m_releaseScheduled || !QCoreApplication::instance())
        return;
    m_releaseScheduled = true;
    // Freed where the event loop frees what was deleted later: callers may still use a record they deleted until
    // their turn ends.
    struct Sweep : QObject {
        using QObject::QObject;
        QPointer<ModelContext> context;
        ~Sweep() override
        {
            // A QPointer, so a context gone first is not touched.
            if (context)
                context->releaseRetired();
        }
    };
    // An empty object deleted later: its destructor runs when the event loop handles deferred
    // deletions, and it runs the sweep.
    auto *sweep = new Sweep;
    sweep->context = this;
    sweep->deleteLater();
}

void ModelContext::releaseRetired()
{
    // Cleared first, so a record retired during or after the sweep schedules the next one.
    m_releaseScheduled = false;
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        PersistentModel *model = *it;
        // A record still held stays retired until a later sweep, which only another retire
        // schedules.
        if (model->isHeld()) {
            ++it;
            continue;
        }
        it = m_retired.erase(it);
        // Also dropped from m_updated, so no pending list still points at the freed record.
        m_updated.remove(model);
        model->m_context = nullptr;
        delete model;
    }
}

} // namespace platform::store

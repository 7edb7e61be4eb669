#pragma once

#include "PersistentModel.h"
#include "Schema.h"
#include "SortDescriptor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <chrono>
#include <functional>

#include <memory>
#include <vector>

namespace platform::store {

class ModelContainer;
class SQLiteConnection;
class Statement;
class StoreOpener;

// Posted on the default notification centre after every save that stored something; the object is the context,
// the user info lists the identifiers under "inserted_objectIDs", "updated_objectIDs" and "deleted_objectIDs".
inline constexpr const char *didSaveObjectIDsNotification = "NSManagedObjectContextDidSaveObjectIDs";

// A scratch pad over the store. Fetches read the store and show the context's own unsaved inserts, deletions and
// field changes on top; within one context a stored row is always the same object. The context owns its records: one
// whose deletion was saved or whose row left the store is freed at the end of the event-loop turn unless something
// holds it (PersistentModel::isHeld), and stays readable while something does. A context and its records belong to
// the thread that made the context. Fetch and save throw StoreError.
class ModelContext : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY objectsDidChange)

public:
    // A fresh context on the container: it reads the saved state and does not save by itself.
    explicit ModelContext(ModelContainer &container, QObject *parent = nullptr);
    ~ModelContext() override;

    // All records of a type, in the store's own order (newest insertion first) unless sorted.
    template <typename T>
    QList<T *> fetch(const SortDescriptors &sortBy = {})
    {
        const QList<PersistentModel *> models = fetch(T::schemaMetadata(), sortBy);
        QList<T *> records;
        records.reserve(models.size());
        for (PersistentModel *model : models)
            records.append(static_cast<T *>(model));
        return records;
    }
    QList<PersistentModel *> fetch(const EntityDescription &entity, const SortDescriptors &sortBy = {});

    // Takes the record into the context (and into its ownership); the next save stores it.
    void insert(PersistentModel *model);
    // The store layer's own writer: a record of the entity with the given field values (declared defaults for the
    // rest), inserted. Serves the migration and writers of older layouts, which have no initialisers of their own.
    PersistentModel *insert(const EntityDescription &entity, const QVariantMap &values);
    void deleteModel(PersistentModel *model);
    // Stores every pending change in one transaction; nothing happens when there is none. On failure the
    // changes stay pending.
    void save();
    bool hasChanges() const;
    // Runs the block and saves what it changed in one write transaction of the store: fetches inside it read the
    // rows as they are now, and no other writer comes between them and the save. Throws StoreError (the block's or
    // the save's), after which the block's inserts and deletions are taken back out of the context whole: a record
    // it inserted belongs to no context again, and nothing of it is written later. What was pending before stays
    // pending. The block does not save by itself.
    void transaction(const std::function<void()> &block);
    // Another program may have saved: whatever follows this context fetches again.
    void refreshAllObjects();

    // A context that saves by itself does so on the next main-queue turn after a change, and writes whatever is
    // still pending when the application is about to quit and when the context goes.
    bool autosaveEnabled() const { return m_autosaveEnabled; }
    void setAutosaveEnabled(bool enabled) { m_autosaveEnabled = enabled; }
    // Whether a save waits for another program's save to end (up to the store's busy timeout). One that does not
    // fails as busy at once; its autosave is then tried again on the event loop up to the busy bound. Once the
    // program ends (ProgramEnd) every write waits, all of them within the end's one bound; what the last save as
    // the application quits (or the context goes) cannot write is said on the console and given up.
    bool waitsForStore() const { return m_waitsForStore; }
    void setWaitsForStore(bool waits) { m_waitsForStore = waits; }

    const Schema &schema() const { return m_schema; }

signals:
    // Something in the context changed: an insert, a deletion, a field write, a save, a refreshed value.
    void objectsDidChange();
    void didSave();

private:
    friend class PersistentModel;
    friend class ModelContainer;
    friend class StoreOpener;
    struct Store {
        std::shared_ptr<SQLiteConnection> connection;
        QString storeIdentifier;
        bool allowsSave = true;
    };
    ModelContext(Store store, Schema schema, bool postsSaves, QObject *parent = nullptr);

    void adopt(PersistentModel *model);
    void modelDidChange(PersistentModel *model);
    void changed();
    void scheduleAutosave(double after = 0);
    void autosave();
    // Writes the pending changes; with announce the records, the context and the process hear of it.
    void store(bool announce, std::chrono::milliseconds wait);
    // How long a write waits for another program's.
    std::chrono::milliseconds writeWait() const;
    // The last save of an autosaving context; what it cannot write is said and left.
    void storeAtEnd(bool announce);
    QString pendingDescription() const;
    // The pending inserts, deletions and field changes, and putting them back as they were.
    struct Pending {
        std::vector<PersistentModel *> inserted;
        std::vector<PersistentModel *> deleted;
        QSet<PersistentModel *> updated;
    };
    void restorePending(const Pending &before);
    void checkSavable() const;
    std::vector<qint64> writeChanges();
    // The kinds of row change a save writes.
    enum class RowChange { insert, update, remove };
    class ChangeStatements;
    std::vector<qint64> writeInserts(ChangeStatements &statements);
    void writeUpdates(ChangeStatements &statements);
    void writeDeletions(ChangeStatements &statements);
    static void bindValues(Statement &statement, const PersistentModel &model);
    void settle(const std::vector<qint64> &newKeys, bool announce);
    void registerInserted(const std::vector<qint64> &newKeys);
    // The identifiers of the pending changes, as the save notification lists them.
    QVariantMap changedIdentifiers() const;
    void forgetDeleted();
    void announceSave(const std::vector<PersistentModel *> &stored, const QVariantMap &changes);
    void retire(PersistentModel *model);
    void scheduleRelease();
    void releaseRetired();
    void refresh(PersistentModel *model, const std::vector<QVariant> &stored, QList<PersistentModel *> &refreshed);

    Store m_store;
    Schema m_schema;
    bool m_postsSaves = true;
    bool m_autosaveEnabled = false;
    bool m_autosaveScheduled = false;
    bool m_waitsForStore = true;
    bool m_leftAtEnd = false; // the end's save could not write what is pending, and said so
    int m_busyRetries = 0;
    bool m_inTransaction = false;
    bool m_releaseScheduled = false;
    QSet<PersistentModel *> m_retired;
    QHash<QString, QHash<qint64, PersistentModel *>> m_registered;
    std::vector<PersistentModel *> m_inserted;
    std::vector<PersistentModel *> m_deleted;
    QSet<PersistentModel *> m_updated;
};

} // namespace platform::store

#pragma once

#include "MigrationPlan.h"
#include "Schema.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::store {

class ModelContext;
class SQLiteConnection;

struct ModelConfiguration {
    // Kept as a value: nothing syncs here.
    enum class CloudKitDatabase { automatic, none };

    QString name;
    std::optional<Schema> schema;
    QString url; // the store file; ignored in memory
    bool isStoredInMemoryOnly = false;
    bool allowsSave = true;
    CloudKitDatabase cloudKitDatabase = CloudKitDatabase::automatic;
};

// One store file (or an in-memory store) opened for a schema. The file records the schema version it holds; an
// older file is carried forward by the plan's stages, oldest first, each in its own transaction. The constructor
// throws StoreError when the store cannot be opened or a stage fails (that stage is rolled back).
class ModelContainer {
public:
    ModelContainer(Schema schema, std::optional<MigrationPlan> migrationPlan, ModelConfiguration configuration);
    ~ModelContainer();
    ModelContainer(const ModelContainer &) = delete;
    ModelContainer &operator=(const ModelContainer &) = delete;

    const Schema &schema() const { return m_schema; }
    const std::optional<MigrationPlan> &migrationPlan() const { return m_migrationPlan; }
    const ModelConfiguration &configuration() const { return m_configuration; }
    // The version the store holds: the plan's version whose layout is the schema's, else the schema's own.
    Version storeVersion() const { return m_storeVersion; }

    // The context of the main thread; it saves itself on the next main-queue turn after a change and does not wait
    // for another program's save.
    ModelContext *mainContext() const { return m_mainContext; }

private:
    friend class ModelContext;
    Schema m_schema;
    std::optional<MigrationPlan> m_migrationPlan;
    ModelConfiguration m_configuration;
    Version m_storeVersion;
    std::shared_ptr<SQLiteConnection> m_connection;
    QString m_storeIdentifier;
    ModelContext *m_mainContext = nullptr;
};

} // namespace platform::store

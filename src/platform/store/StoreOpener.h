#pragma once

#include "MigrationPlan.h"
#include "ModelContainer.h"
#include "Schema.h"

#include <memory>
#include <optional>

namespace platform::store {

class SQLiteConnection;
class StoreLock;

// Opens a store for a container: makes the tables of a new store, recognises the version an existing one holds,
// and runs the plan's stages up to the container's version.
class StoreOpener {
public:
    struct Opened {
        std::shared_ptr<SQLiteConnection> connection;
        QString storeIdentifier;
        Version version;
    };

    static Opened open(const Schema &schema, const std::optional<MigrationPlan> &plan,
                       const ModelConfiguration &configuration);
    static Version targetVersion(const Schema &schema, const std::optional<MigrationPlan> &plan);

private:
    static std::shared_ptr<StoreLock> lockStore(const QString &path);
    static void checkReadable(SQLiteConnection &connection);
    // True when the store already holds the schema's version and tables; it then has the store's identifier.
    static bool isCurrent(SQLiteConnection &connection, const Schema &schema, Opened &opened);
    static void createTables(SQLiteConnection &connection, const Schema &schema);
    static void checkTables(SQLiteConnection &connection, const Schema &schema);
    static void changeTables(SQLiteConnection &connection, const Schema &from, const Schema &to);
    static void runStage(SQLiteConnection &connection, const QString &storeIdentifier, const MigrationStage &stage);
};

} // namespace platform::store

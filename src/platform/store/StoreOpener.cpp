/*
 * Opens a store's SQLite file for a container and brings it to the schema's version. open takes
 * the shared lock (clearing companions left by an interrupted move), opens the connection and
 * checks the pages. It then tries a read-only version check. Otherwise it loops, each pass one
 * write transaction that either creates a new store's metadata and tables, accepts a matching
 * version, or runs one migration stage and records its target version. The version and store
 * identifier live as text in the Z_METADATA key-value table, and each entity's table has Z_PK
 * followed by one column per attribute, in order.
 */
#include "StoreOpener.h"

#include "ModelContext.h"
#include "SQLiteConnection.h"
#include "StoreError.h"
#include "StoreFiles.h"
#include "StoreLock.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

namespace platform::store {
namespace {

const QString metadataTable = QStringLiteral("Z_METADATA");
const QString versionKey = QStringLiteral("version");
const QString identifierKey = QStringLiteral("storeIdentifier");

// Dates are stored as REAL numbers and UUIDs as BLOB; a type not listed falls back to an empty
// type name.
QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::string:
        return QStringLiteral("TEXT");
    case AttributeType::real:
    case AttributeType::date:
        return QStringLiteral("REAL");
    case AttributeType::uuid:
        return QStringLiteral("BLOB");
    }
    return {};
}

// For an entity Note with a required string title and an optional date due, this builds CREATE
// TABLE Note (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, due REAL), with each
// name passed through quotedName. AUTOINCREMENT makes SQLite record the highest key in
// sqlite_sequence, which changeTables carries over.
QString createTableSQL(const QString &table, const EntityDescription &entity)
{
    QStringList columns{QStringLiteral("Z_PK INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const Attribute &attribute : entity.attributes)
        columns << quotedName(attribute.name) + QLatin1Char(' ') + columnType(attribute.type) +
                       (attribute.isOptional ? QString() : QStringLiteral(" NOT NULL"));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(table), columns.join(QStringLiteral(", ")));
}

bool tableExists(SQLiteConnection &connection, const QString &table)
{
    Statement query(connection.handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.bindText(1, table);
    return query.step();
}

// Returns an empty optional when the key has no row.
std::optional<QString> metadataValue(SQLiteConnection &connection, const QString &key)
{
    Statement query(connection.handle(),
                    QStringLiteral("SELECT Z_VALUE FROM %1 WHERE Z_KEY = ?").arg(quotedName(metadataTable)));
    query.bindText(1, key);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

// Z_KEY is the primary key, so INSERT OR REPLACE overwrites the key's row, and the version can be
// written again after every stage.
void setMetadataValue(SQLiteConnection &connection, const QString &key, const QString &value)
{
    Statement write(connection.handle(),
                    QStringLiteral("INSERT OR REPLACE INTO %1 (Z_KEY, Z_VALUE) VALUES (?, ?)").arg(quotedName(metadataTable)));
    write.bindText(1, key);
    write.bindText(2, value);
    write.step();
}

// This is the highest key AUTOINCREMENT has handed out for the table. It is empty when
// sqlite_sequence holds no row for the table, as before its first insert.
std::optional<qint64> sequenceOf(SQLiteConnection &connection, const QString &table)
{
    Statement query(connection.handle(), QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    query.bindText(1, table);
    if (!query.step())
        return std::nullopt;
    return query.int64(0);
}

// The faults the check at opening lists at most.
constexpr int checkedFaults = 100;

// A page that reading failed on (the disk, or memory running out) is listed as a fault like damage is.
bool isUnreadPage(const QString &fault)
{
    static const QRegularExpression errorCode(QStringLiteral("unable to get the page\\. error code=(\\d+)$"));
    const QRegularExpressionMatch match = errorCode.match(fault);
    if (!match.hasMatch())
        return false;
    // SQLite keeps the primary result code in the low byte of an extended code, so masking turns
    // SQLITE_IOERR_READ (266) into SQLITE_IOERR (10).
    const int primary = match.captured(1).toInt() & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_NOMEM;
}

} // namespace

Version StoreOpener::targetVersion(const Schema &schema, const std::optional<MigrationPlan> &plan)
{
    // Like the platform, a store is matched to a plan's version by the layout of its records.
    if (plan) {
        // Plan schemas are compared in list order and the first with the same layout wins. Without
        // a plan or a match, the schema's own version stands.
        const QString layout = schema.layout();
        for (const Schema &version : plan->schemas)
            if (version.layout() == layout)
                return version.version;
    }
    return schema.version;
}

StoreOpener::Opened StoreOpener::open(const Schema &schema, const std::optional<MigrationPlan> &plan,
                                      const ModelConfiguration &configuration)
{
    // An in-memory store gets an empty path, which also skips locking. A file store without a url
    // is refused before anything is opened.
    const QString path = configuration.isStoredInMemoryOnly ? QString() : configuration.url;
    if (!configuration.isStoredInMemoryOnly && path.isEmpty())
        throw StoreError(QStringLiteral("The store has no file"));
    Opened opened;
    std::shared_ptr<StoreLock> lock;
    // lock stays empty for an in-memory store.
    if (!path.isEmpty())
        lock = lockStore(path);
    opened.connection = SQLiteConnection::open(path);
    opened.connection->keep(lock);
    opened.version = targetVersion(schema, plan);
    SQLiteConnection &connection = *opened.connection;
    // The page check comes before any metadata is read or written, so a damaged or unreadable file
    // is refused rather than migrated.
    checkReadable(connection);
    if (isCurrent(connection, schema, opened))
        return opened;

    // One transaction per pass: another program may be opening the same file and migrating it at the same time, so
    // the version is read again under the write lock each time.
    for (;;) {
        // A new transaction is begun on each pass, and a pass that throws never reaches commit.
        Transaction transaction(connection);
        // Without a metadata table, the file must be empty to become a store. Any table not named
        // like sqlite_ means another database, which is refused rather than written into.
        if (!tableExists(connection, metadataTable)) {
            Statement others(connection.handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                                                 "name NOT LIKE 'sqlite_%'"));
            if (others.step())
                throw StoreError(QStringLiteral("The file is not a store of this program"));
            connection.execute(QStringLiteral("CREATE TABLE %1 (Z_KEY TEXT PRIMARY KEY, Z_VALUE TEXT NOT NULL)")
                                   .arg(quotedName(metadataTable)));
            createTables(connection, schema);
            setMetadataValue(connection, versionKey, opened.version.text());
            // The identifier is a new uppercase UUID without braces. It is written only when the
            // store is created and read back on every later opening.
            setMetadataValue(connection, identifierKey, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        }
        // A missing version row becomes empty text and goes through the same readability check as
        // any other text.
        const QString versionText = metadataValue(connection, versionKey).value_or(QString());
        const std::optional<Version> stored = Version::fromText(versionText);
        if (!stored)
            throw StoreError(QStringLiteral("The store records no readable schema version"));
        opened.storeIdentifier = metadataValue(connection, identifierKey).value_or(QString());

        // For a store created in this pass, the stored version is the one just written, so it
        // commits here with its new tables checked.
        if (*stored == opened.version) {
            checkTables(connection, schema);
            transaction.commit();
            return opened;
        }
        if (*stored > opened.version)
            throw StoreError(QStringLiteral("The store holds schema version %1, newer than %2")
                                 .arg(stored->text(), opened.version.text()),
                             StoreError::Cause::newer);
        if (!plan)
            throw StoreError(QStringLiteral("The store holds schema version %1, not %2, and there is no migration plan")
                                 .arg(stored->text(), opened.version.text()));
        // Takes the first stage in plan order that starts at the stored version without passing
        // the target. For example, stored 1, target 3 and stages 1→2 and 2→3 take two passes: 1→2
        // commits, then the loop reads 2 and runs 2→3.
        const MigrationStage *next = nullptr;
        for (const MigrationStage &stage : plan->stages)
            if (stage.fromVersion.version == *stored && stage.toVersion.version <= opened.version) {
                next = &stage;
                break;
            }
        if (!next)
            throw StoreError(QStringLiteral("No migration stage leads from schema version %1 to %2")
                                 .arg(stored->text(), opened.version.text()));
        runStage(connection, opened.storeIdentifier, *next);
        // The new version is written in the same transaction as the stage's table changes, so both
        // commit together.
        setMetadataValue(connection, versionKey, next->toVersion.version.text());
        transaction.commit();
    }
}

bool StoreOpener::isCurrent(SQLiteConnection &connection, const Schema &schema, Opened &opened)
{
    // Reads only, so another program's save in progress (which may stall) does not hold the opening up. A store of the
    // current version does not change its tables; anything else is settled under the write lock below.
    if (!tableExists(connection, metadataTable))
        return false;
    const std::optional<Version> stored =
        Version::fromText(metadataValue(connection, versionKey).value_or(QString()));
    // A missing table, an unreadable version or a different version is left to open's locked loop,
    // which settles or reports it.
    if (!stored || *stored != opened.version)
        return false;
    checkTables(connection, schema);
    opened.storeIdentifier = metadataValue(connection, identifierKey).value_or(QString());
    return true;
}

std::shared_ptr<StoreLock> StoreOpener::lockStore(const QString &path)
{
    std::shared_ptr<StoreLock> lock = StoreLock::shared(path);
    if (!StoreFiles::hasOrphanedCompanions(path))
        return lock;
    // A reset was cut short after the store file went: its companions are in the backup, and beside a new store
    // file they would be read as its own. Only the exclusive holder may remove them.
    lock.reset();
    // The exclusive lock lives only for this if statement, so it is released before the shared
    // lock is taken again. When another program has the store open, nothing is removed here.
    if (auto exclusive = StoreLock::exclusiveIfFree(path))
        StoreFiles::removeOrphanedCompanions(path);
    lock = StoreLock::shared(path);
    // Companions still present after relocking mean the exclusive lock was not free. The opening
    // then fails as busy rather than read them as the new file's own.
    if (StoreFiles::hasOrphanedCompanions(path))
        throw StoreError(QStringLiteral("The store's write-ahead log is left without its store file"),
                         StoreError::Cause::busy);
    return lock;
}

void StoreOpener::checkReadable(SQLiteConnection &connection)
{
    // A store whose pages are damaged opens, and then every save fails: such a store does not open. But the check
    // lists a page it could not read as it lists damage, and then every page below it as never used: a check that
    // met such a trouble says nothing about the store.
    Statement check(connection.handle(), QStringLiteral("PRAGMA quick_check(%1)").arg(checkedFaults));
    // Only the first damage line is kept for the message. Reading goes on, so an unreadable page
    // further down is still reported as a machine fault instead of damage.
    QString damage;
    while (check.step()) {
        // "ok", or faults one a line, the first row headed by the database's name.
        for (const QString &fault : check.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (fault == QLatin1String("ok") || fault.startsWith(QLatin1String("*** in database ")))
                continue;
            if (isUnreadPage(fault))
                throw StoreError(QStringLiteral("The store could not be read: ") + fault, StoreError::Cause::machine);
            if (damage.isEmpty())
                damage = fault;
        }
    }
    if (!damage.isEmpty())
        throw StoreError(QStringLiteral("The store is damaged: ") + damage);
}

void StoreOpener::createTables(SQLiteConnection &connection, const Schema &schema)
{
    for (const EntityDescription *entity : schema.entities)
        connection.execute(createTableSQL(entity->name, *entity));
}

void StoreOpener::checkTables(SQLiteConnection &connection, const Schema &schema)
{
    for (const EntityDescription *entity : schema.entities) {
        QStringList columns;
        // Only column names and their order are compared, against Z_PK followed by the attributes.
        // Types and NOT NULL are not checked, so an extra or reordered column fails but a changed
        // type does not.
        Statement info(connection.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(entity->name)));
        while (info.step())
            columns << info.text(1);
        QStringList expected{QStringLiteral("Z_PK")};
        for (const Attribute &attribute : entity->attributes)
            expected << attribute.name;
        if (columns != expected)
            throw StoreError(QStringLiteral("The store's %1 records do not have the layout of schema version %2")
                                 .arg(entity->name, schema.version.text()));
    }
}

void StoreOpener::runStage(SQLiteConnection &connection, const QString &storeIdentifier, const MigrationStage &stage)
{
    // The context gets a shared_ptr whose deleter does nothing, so the connection stays owned by
    // the caller.
    const ModelContext::Store store{std::shared_ptr<SQLiteConnection>(&connection, [](SQLiteConnection *) {}),
                                    storeIdentifier, true};
    if (stage.willMigrate) {
        // willMigrate sees the records through the old schema and didMigrate through the new one,
        // both on the same connection inside open's transaction.
        ModelContext context(store, stage.fromVersion, false);
        stage.willMigrate(context);
    }
    changeTables(connection, stage.fromVersion, stage.toVersion);
    if (stage.didMigrate) {
        ModelContext context(store, stage.toVersion, false);
        stage.didMigrate(context);
    }
}

void StoreOpener::changeTables(SQLiteConnection &connection, const Schema &from, const Schema &to)
{
    // Entities new to the target get fresh tables and those with an unchanged layout are left
    // alone. Changed ones are rebuilt through a Z_NEW_ table, and tables of entities the target
    // lacks are dropped at the end.
    for (const EntityDescription *entity : to.entities) {
        const EntityDescription *old = from.entity(entity->name);
        if (!old) {
            connection.execute(createTableSQL(entity->name, *entity));
            continue;
        }
        if (old->layout() == entity->layout())
            continue;

        // Rebuild the table with the new layout, keeping every row under its own key, so the store's order stays.
        const QString fresh = QStringLiteral("Z_NEW_") + entity->name;
        connection.execute(createTableSQL(fresh, *entity));
        QStringList targets{QStringLiteral("Z_PK")};
        QStringList sources{QStringLiteral("Z_PK")};
        std::vector<std::pair<QVariant, AttributeType>> parameters;
        for (const Attribute &attribute : entity->attributes) {
            targets << quotedName(attribute.name);
            const int index = old->indexOf(attribute.name);
            // A field kept under the same name may not change type, since the copy moves its
            // values unconverted.
            if (index >= 0 && old->attributes[size_t(index)].type != attribute.type)
                throw StoreError(QStringLiteral("The field %1 of %2 changes its type").arg(attribute.name, entity->name));
            // Example: old fields (title); new fields title (required, default ""), due (optional,
            // no default) and rank (default 0). The sources become Z_PK, COALESCE(title, ?), NULL,
            // ?, with parameters for title's default then rank's. The parameters follow the
            // placeholders from left to right, which is why they are bound by position.
            const bool fillsDefault = !attribute.isOptional && attribute.hasDefault();
            if (index >= 0 && fillsDefault) {
                sources << QStringLiteral("COALESCE(%1, ?)").arg(quotedName(attribute.name));
                parameters.emplace_back(attribute.defaultValue(), attribute.type);
            } else if (index >= 0) {
                sources << quotedName(attribute.name);
            } else if (attribute.hasDefault()) {
                sources << QStringLiteral("?");
                parameters.emplace_back(attribute.defaultValue(), attribute.type);
            } else {
                sources << QStringLiteral("NULL");
            }
        }
        {
            // The statement is scoped so it is finished with before the old table is dropped and
            // the new one renamed.
            Statement copy(connection.handle(), QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                                    .arg(quotedName(fresh), targets.join(QStringLiteral(", ")),
                                                         sources.join(QStringLiteral(", ")), quotedName(entity->name)));
            for (size_t i = 0; i < parameters.size(); ++i)
                copy.bind(int(i + 1), parameters[i].first, parameters[i].second);
            copy.step();
        }
        // The sequence is read before the drop, since dropping a table deletes its sqlite_sequence
        // row. The rename then carries the Z_NEW_ table's row over to the entity's name.
        const std::optional<qint64> sequence = sequenceOf(connection, entity->name);
        connection.execute(QStringLiteral("DROP TABLE %1").arg(quotedName(entity->name)));
        connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quotedName(fresh), quotedName(entity->name)));
        if (sequence) {
            // Keys of rows deleted before the change are not given out again.
            Statement keep(connection.handle(),
                           QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
            // For example, with an old sequence of 50 and surviving keys up to 40, the copy leaves
            // 40 and max restores 50.
            keep.bindInt64(1, *sequence);
            keep.bindText(2, entity->name);
            keep.step();
            // No row was updated when the rebuilt table received no rows. The old high key is then
            // inserted so it is still not reused.
            if (sqlite3_changes(connection.handle()) == 0) {
                Statement add(connection.handle(), QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
                add.bindText(1, entity->name);
                add.bindInt64(2, *sequence);
                add.step();
            }
        }
    }
    // Removed entities are dropped only after every kept or new table is built.
    for (const EntityDescription *entity : from.entities)
        if (!to.entity(entity->name))
            connection.execute(QStringLiteral("DROP TABLE %1").arg(quotedName(entity->name)));
}

} // namespace platform::store

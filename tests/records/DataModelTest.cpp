/*
 * Checks how DataModel opens its store: the crash counter kept in the user defaults, the backup
 * and reset once the counter reaches two, the shared instance, and the program stopping when no
 * store can be made.
 */
#include "RecordsFixture.h"

#include "platform/foundation/UserDefaults.h"

#include <QFile>

using namespace records;

using namespace platform::store;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

qint64 crashCount()
{
    return platform::UserDefaults::standard().integer(DataModel::crashCountKey);
}

} // namespace

TEST_F(RecordsTest, TheCrashCounterAcrossLaunches)
{
    enum class Store { opens, notADatabase, cannotBeReplaced };
    struct Case {
        qint64 counter;
        Store store;
        qint64 counterAfter;
        bool opens;
        bool backedUp;
    };
    // Each row gives the counter before, how the store path is set up, and the counter, opening
    // and backup expected after. Below two, a failure adds one and a good opening clears it; at
    // two the store is backed up and made afresh whatever its state, unless the path cannot be
    // replaced, in which case the counter still rises.
    const std::vector<Case> table{
        {0, Store::opens, 0, true, false},
        {0, Store::notADatabase, 1, false, false},
        {1, Store::opens, 0, true, false}, // a good opening clears the count
        {1, Store::notADatabase, 2, false, false},
        {2, Store::opens, 0, true, true},        // backed up, removed, made afresh, even a good one
        {2, Store::notADatabase, 0, true, true},
        {2, Store::cannotBeReplaced, 3, false, false},
    };
    const QString backup = sandbox.appGroup() + "/Tessaly-MigrationBackup-2025-03-07T09:41:05Z.sqlite";
    for (const Case &c : table) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", store " << int(c.store));
        // A row may leave a folder, or a file with its companions, at the store path, so both
        // forms are cleared before the next row.
        QDir(storePath()).removeRecursively();
        for (const char *suffix : {"", "-wal", "-shm"}) {
            QFile::remove(storePath() + suffix);
            QFile::remove(backup + suffix);
        }
        // A folder with a child at the store path stands for a store that cannot be replaced.
        if (c.store == Store::opens)
            openCurrent();
        else if (c.store == Store::notADatabase)
            writeFile(storePath(), QByteArray(4096, 'x'));
        else
            ASSERT_TRUE(QDir().mkpath(storePath() + "/in-the-way"));
        platform::UserDefaults::standard().set(c.counter, DataModel::crashCountKey);

        const DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
        EXPECT_EQ(opening.container != nullptr, c.opens) << opening.failure.toStdString();
        EXPECT_EQ(crashCount(), c.counterAfter);
        EXPECT_EQ(QFile::exists(backup), c.backedUp);
        if (c.store == Store::notADatabase && !c.opens) {
            EXPECT_EQ(opening.failure, "file is not a database");
        }
    }
}

TEST_F(RecordsTest, TheResetBacksUpAndRemovesTheStoreWithItsCompanions)
{
    writeFile(storePath(), "main");
    writeFile(storePath() + "-wal", "log");
    writeFile(storePath() + "-shm", "index");
    platform::UserDefaults::standard().set(qint64(2), DataModel::crashCountKey);

    const DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
    ASSERT_NE(opening.container, nullptr);
    // The backup name is built from the sandbox clock's time, so it matches the fixed name used in
    // the table test.
    const QString backup = sandbox.appGroup() + "/" + DataModel::backupFileName(sandbox.clock().now());
    EXPECT_TRUE(backup.endsWith("/Tessaly-MigrationBackup-2025-03-07T09:41:05Z.sqlite"));
    // The bytes are no database, yet with a counter of two each file is copied byte for byte under
    // the backup name with its suffix.
    EXPECT_EQ(readFile(backup), "main");
    EXPECT_EQ(readFile(backup + "-wal"), "log");
    EXPECT_EQ(readFile(backup + "-shm"), "index");
    // The new store is empty and current.
    ModelContext context(*opening.container);
    EXPECT_TRUE(context.fetch<Favorite>().isEmpty());
    EXPECT_EQ(opening.container->storeVersion(), (Version{2, 2, 1}));
    EXPECT_EQ(crashCount(), 0);
}

TEST_F(RecordsTest, TheSharedModelOpensTheStoreInTheAppGroup)
{
    // Reset before and after, so the shared instance neither comes from nor leaks into another
    // test.
    DataModel::resetShared();
    DataModel &model = DataModel::shared();
    EXPECT_EQ(&model, &DataModel::shared());
    EXPECT_TRUE(QFile::exists(storePath()));
    EXPECT_EQ(model.modelContainer().configuration().cloudKitDatabase,
              ModelConfiguration::CloudKitDatabase::automatic);

    // The in-memory container is made once, on first use, and shares nothing with the file.
    ModelContainer &memory = model.inMemoryContainer();
    EXPECT_EQ(&memory, &model.inMemoryContainer());
    EXPECT_TRUE(memory.configuration().isStoredInMemoryOnly);
    ModelContext(memory).insert(newFavorite("only in memory"));
    DataModel::resetShared();
}

TEST_F(RecordsTest, TheProgramStopsWithoutAContainerOrAStore)
{
    {
        testing_support::ScopedEnv nowhere("VELLUMO_APP_GROUP_DIR", "/proc/self/no-such-folder");
        // A folder under /proc/self cannot be created, so the app group container fails first.
        EXPECT_DEATH(DataModel(), "Shared file container could not be created\\.");
    }
    writeFile(storePath(), QByteArray(4096, 'x'));
    EXPECT_DEATH(DataModel(), "Failed to create the model container: file is not a database");
}

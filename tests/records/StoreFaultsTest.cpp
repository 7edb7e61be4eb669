#include "FailingDisk.h"
#include "RecordsFixture.h"

#include "records/schema/SchemaV1.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreLock.h"

#include "support/HelperProgram.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace records;

using namespace platform::store;

namespace {

using testing_support::FullDisk;

qint64 crashCount()
{
    return platform::UserDefaults::standard().integer(DataModel::crashCountKey);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// This test program started again as another program of ours on the store, in the role named.
class Child {
public:
    Child(const QString &role, const QString &storePath)
    {
        testing_support::startHelper(m_process, "other-program", {role, storePath});
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }
    // The next line the child writes that starts with the mark (the rest of it).
    QByteArray waitFor(const QByteArray &mark)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(mark))
                    return line.mid(mark.size()).trimmed();
            }
            if (!m_process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the child ended before " << mark.constData();
                return {};
            }
        }
    }
    void tell(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(-1);
    }
    void finish() { m_process.waitForFinished(60000); }

private:
    QProcess m_process;
};

// While alive, the process has only the given number of file descriptors left, as under a low "ulimit -n".
class OutOfDescriptors {
public:
    explicit OutOfDescriptors(int left)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit low = m_old;
        low.rlim_cur = std::min<rlim_t>(m_old.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            m_taken.push_back(fd);
        }
        for (; left > 0 && !m_taken.empty(); --left) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~OutOfDescriptors()
    {
        for (int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_old);
    }
    OutOfDescriptors(const OutOfDescriptors &) = delete;
    OutOfDescriptors &operator=(const OutOfDescriptors &) = delete;

private:
    rlimit m_old{};
    std::vector<int> m_taken;
};

// While alive, a folder is left read-only, for the calling thread even when it is root's (which writes anywhere by
// its capability to override file modes, put aside meanwhile).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        struct stat status {};
        ::stat(m_folder.constData(), &status);
        m_mode = status.st_mode & 07777;
        ::chmod(m_folder.constData(), 0500);
        setOverride(false);
    }
    ~ReadOnlyFolder()
    {
        setOverride(true);
        ::chmod(m_folder.constData(), m_mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    static void setOverride(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        const unsigned bit = 1u << CAP_DAC_OVERRIDE;
        if (on)
            data[0].effective |= data[0].permitted & bit;
        else
            data[0].effective &= ~bit;
        ::syscall(SYS_capset, &header, data);
    }

    QByteArray m_folder;
    mode_t m_mode = 0700;
};

// The end of the event-loop turn, where records nobody holds are freed.
void endTurn()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class StoreFaultsTest : public RecordsTest {
protected:
    QString backupPath() { return sandbox.appGroup() + "/" + DataModel::backupFileName(sandbox.clock().now()); }

    void storeFavorites(int count, const QString &prefix = QStringLiteral("https://example.org/"))
    {
        auto container = openCurrent();
        ModelContext context(*container);
        for (int i = 0; i < count; ++i)
            context.insert(newFavorite(prefix + QString::number(i) + QString(200, QLatin1Char('x'))));
        context.save();
    }
    static int favoritesIn(const QString &path)
    {
        ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(), DataModel::configuration(path));
        return int(ModelContext(container).fetch<Favorite>().size());
    }
    // The sanitizer checks an object's dynamic type the first time it meets it, reading memory through a pipe that
    // it cannot open once the descriptors are used up: a sound opening first shows it the types an opening meets.
    static void openOnceBeforeTheFault(const QString &folder)
    {
        platform::UserDefaults::standard().set(qint64(0), DataModel::crashCountKey);
        EXPECT_TRUE(DataModel::openStore(folder).container);
        EXPECT_FALSE(StoreError(QStringLiteral("warm")).description().isEmpty());
    }
    DataModel::StoreOpening openWithCount(qint64 count)
    {
        platform::UserDefaults::standard().set(count, DataModel::crashCountKey);
        return DataModel::openStore(sandbox.appGroup());
    }
};

TEST_F(StoreFaultsTest, TheResetMovesTheWholeStoreAsideEvenOnAFullDisk)
{
    storeFavorites(300); // far more than the disk below can take again
    {
        FullDisk full(64 * 1024);
        const DataModel::StoreOpening opening = openWithCount(2);
        ASSERT_TRUE(opening.container) << opening.failure.toStdString();
        EXPECT_TRUE(ModelContext(*opening.container).fetch<Favorite>().isEmpty());
    }
    EXPECT_EQ(favoritesIn(backupPath()), 300);
    EXPECT_EQ(crashCount(), 0);
}

TEST_F(StoreFaultsTest, WithoutACompleteBackupTheResetRemovesNothingAndTheOpeningFails)
{
    storeFavorites(20);
    const QByteArray store = readFile(storePath());
    // A file of the backup name is already there (say, a second reset within the same second).
    QFile present(backupPath() + "-shm");
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.write("someone else's");
    present.close();
    QFile companion(storePath() + "-shm");
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly)); // the store has a companion to back up
    companion.close();

    const DataModel::StoreOpening opening = openWithCount(2);
    EXPECT_FALSE(opening.container);
    EXPECT_TRUE(opening.failure.startsWith("The store could not be backed up: ")) << opening.failure.toStdString();
    EXPECT_EQ(crashCount(), 3);
    EXPECT_EQ(readFile(storePath()), store);
    EXPECT_FALSE(QFile::exists(backupPath()));
    EXPECT_EQ(readFile(backupPath() + "-shm"), "someone else's");
    EXPECT_EQ(favoritesIn(storePath()), 20);
}

TEST_F(StoreFaultsTest, NoResetWhileAnotherProgramHasTheStoreOpen)
{
    storeFavorites(20);
    Child other("hold", storePath());
    other.waitFor("OPEN");

    // Two failed openings before: the reset is due, but another program is using the store.
    DataModel::StoreOpening opening = openWithCount(2);
    ASSERT_TRUE(opening.container) << opening.failure.toStdString();
    EXPECT_FALSE(QFile::exists(backupPath()));
    other.tell("write");
    other.waitFor("SAVED");
    EXPECT_EQ(ModelContext(*opening.container).fetch<Favorite>().size(), 40);
    other.tell("quit");
    other.finish();
    opening.container.reset();

    // Alone on the store, a later opening resets it, and the backup holds everything both programs saved.
    opening = openWithCount(2);
    ASSERT_TRUE(opening.container) << opening.failure.toStdString();
    opening.container.reset();
    EXPECT_EQ(favoritesIn(backupPath()), 40);
}

TEST_F(StoreFaultsTest, ADamagedStoreCountsAsAFailedOpeningAndIsReplacedAtTheThird)
{
    storeFavorites(300);
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        file.seek(6 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    for (qint64 count : {0, 1}) {
        const DataModel::StoreOpening opening = openWithCount(count);
        EXPECT_FALSE(opening.container);
        EXPECT_FALSE(opening.failure.isEmpty());
        EXPECT_EQ(crashCount(), count + 1);
    }
    const DataModel::StoreOpening opening = openWithCount(2);
    ASSERT_TRUE(opening.container) << opening.failure.toStdString();
    EXPECT_TRUE(ModelContext(*opening.container).fetch<Favorite>().isEmpty());
    EXPECT_TRUE(QFile::exists(backupPath()));
}

TEST_F(StoreFaultsTest, ADiskFailingPartWayThroughTheOpeningCostsNoRecord)
{
    // The disk fails at another read each time, in the check of the pages too, which then lists the pages it could
    // not read as if they were damaged.
    storeFavorites(300);
    platform::UserDefaults::standard().set(qint64(0), DataModel::crashCountKey);
    for (int goodReads = 3; goodReads <= 8; ++goodReads) {
        SCOPED_TRACE(goodReads);
        FailingDisk failing(goodReads);
        const DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
        EXPECT_GT(failing.failedReads(), 0);
        EXPECT_FALSE(opening.container);
        EXPECT_FALSE(opening.failure.isEmpty());
        EXPECT_EQ(crashCount(), 0) << opening.failure.toStdString();
    }
    const DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
    ASSERT_TRUE(opening.container) << opening.failure.toStdString();
    EXPECT_EQ(ModelContext(*opening.container).fetch<Favorite>().size(), 300);
    EXPECT_TRUE(QDir(sandbox.appGroup()).entryList({"*Backup*"}, QDir::Files).isEmpty());
}

TEST_F(StoreFaultsTest, PassingFailuresLeaveTheStoreWithAllItsRecords)
{
    // Out of descriptors at each step of the opening (the lock, the store, its log, its index), and a folder left
    // read-only.
    // Descriptors left, or none for the read-only folder. Held in place, not behind a pointer: see
    // openOnceBeforeTheFault.
    const std::vector<std::pair<const char *, std::optional<int>>> faults{
        {"no descriptor left", 0},    {"one descriptor left", 1},          {"two descriptors left", 2},
        {"three descriptors left", 3}, {"a read-only folder", std::nullopt},
    };
    for (const auto &[name, descriptorsLeft] : faults) {
        SCOPED_TRACE(name);
        const QString folder = sandbox.path() + "/" + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                     DataModel::configuration(folder + "/" + DataModel::storeFileName));
            ModelContext context(container);
            for (int i = 0; i < 5; ++i)
                context.insert(newHistory(QString("https://example.org/%1").arg(i)));
            context.save();
        }
        platform::UserDefaults::standard().set(qint64(0), DataModel::crashCountKey);
        openOnceBeforeTheFault(folder);
        for (int attempt = 0; attempt < 3; ++attempt) {
            DataModel::StoreOpening opening;
            {
                std::optional<OutOfDescriptors> outOfDescriptors;
                std::optional<ReadOnlyFolder> readOnly;
                if (descriptorsLeft)
                    outOfDescriptors.emplace(*descriptorsLeft);
                else
                    readOnly.emplace(folder);
                opening = DataModel::openStore(folder);
            }
            EXPECT_FALSE(opening.container);
            EXPECT_FALSE(opening.failure.isEmpty());
            EXPECT_EQ(crashCount(), 0) << opening.failure.toStdString();
        }
        const DataModel::StoreOpening opening = DataModel::openStore(folder);
        EXPECT_TRUE(opening.container) << opening.failure.toStdString();
        if (opening.container) {
            EXPECT_EQ(ModelContext(*opening.container).fetch<History>().size(), 5);
        }
        EXPECT_TRUE(QDir(folder).entryList({"*Backup*"}, QDir::Files).isEmpty());
    }
}

TEST_F(StoreFaultsTest, AStoreOfANewerBuildIsLeftAsItIsAndNotCounted)
{
    storeFavorites(20);
    const auto setVersion = [this](const char *version) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        const std::string sql = std::string("UPDATE Z_METADATA SET Z_VALUE = '") + version + "' WHERE Z_KEY = 'version'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    };
    const QByteArray current = DataModel::schema().version.text().toUtf8();
    setVersion("99.0.0");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DataModel::StoreOpening opening = openWithCount(0);
        EXPECT_FALSE(opening.container);
        EXPECT_TRUE(opening.failure.contains("99.0.0")) << opening.failure.toStdString();
        EXPECT_EQ(crashCount(), 0);
    }
    EXPECT_FALSE(QFile::exists(backupPath()));
    setVersion(current.constData());
    EXPECT_EQ(favoritesIn(storePath()), 20);
}

TEST_F(StoreFaultsTest, AResetDueWithoutADescriptorLeftFailsTheOpeningWithItsMessage)
{
    storeFavorites(20);
    openOnceBeforeTheFault(sandbox.appGroup());
    platform::UserDefaults::standard().set(qint64(2), DataModel::crashCountKey);
    DataModel::StoreOpening opening;
    {
        OutOfDescriptors none(0);
        opening = DataModel::openStore(sandbox.appGroup());
    }
    EXPECT_FALSE(opening.container);
    EXPECT_TRUE(opening.failure.startsWith("The store's lock file could not be opened")) << opening.failure.toStdString();
    EXPECT_EQ(crashCount(), 2);
    EXPECT_EQ(favoritesIn(storePath()), 20);
}

TEST_F(StoreFaultsTest, AnotherProgramsStalledSaveCostsNoOpening)
{
    storeFavorites(20);
    Child other("stall", storePath());
    other.waitFor("WRITING");
    // The store is as it should be: reading that needs no turn at writing.
    for (qint64 count : {0, 1}) {
        const DataModel::StoreOpening opening = openWithCount(count);
        ASSERT_TRUE(opening.container) << opening.failure.toStdString();
        EXPECT_EQ(ModelContext(*opening.container).fetch<Favorite>().size(), 20);
    }
    EXPECT_EQ(crashCount(), 0);
    other.tell("quit");
    other.finish();
}

TEST_F(StoreFaultsTest, ABusyStoreOrAFullDiskFailsTheOpeningWithoutCountingIt)
{
    // An older store must be carried forward, which waits for the other program's save, here past the wait.
    writeStore(SchemaV1::schema(), [](ModelContext &context) {
        context.insert(SchemaV1::Favorite::schemaMetadata(),
                       {{"date", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}, {"url", "https://f.example/"}});
    });
    {
        Child other("stall", storePath());
        other.waitFor("WRITING");
        const DataModel::StoreOpening busy = openWithCount(1);
        EXPECT_FALSE(busy.container);
        EXPECT_EQ(busy.failure, "database is locked");
        EXPECT_EQ(crashCount(), 1);
        other.tell("quit");
        other.finish();
    }
    {
        // Not even the store's shared-memory file fits.
        FullDisk full(4096);
        const DataModel::StoreOpening opening = openWithCount(1);
        EXPECT_FALSE(opening.container);
        EXPECT_FALSE(opening.failure.isEmpty());
        EXPECT_EQ(crashCount(), 1);
    }
    const DataModel::StoreOpening opening = openWithCount(1);
    ASSERT_TRUE(opening.container) << opening.failure.toStdString();
    EXPECT_EQ(urls(ModelContext(*opening.container).fetch<Favorite>()), QStringList{"https://f.example/"});
    EXPECT_FALSE(QFile::exists(backupPath()));
}

TEST_F(StoreFaultsTest, ASaveThatFailedIsSettledBeforeTheProgramEnds)
{
    // The program's own store, with a save still pending when it ends, as a full disk leaves it.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", sandbox.path()); // nothing to say about its own folders
    program.setProcessEnvironment(environment);
    testing_support::startHelper(program, "pending-at-exit", {});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    // The save's error, then the same from its last try as the program ends, with what it could not write; nothing
    // read from freed memory.
    const QStringList lines = errors.split('\n');
    ASSERT_EQ(lines.size(), 3) << errors.toStdString();
    EXPECT_EQ(lines[1], "Not written as the program ends (" + lines[0] + "): 1 new History record");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(ModelContext(*openCurrent()).fetch<History>().isEmpty());
}

TEST_F(StoreFaultsTest, TheExportOfAFileThatDoesNotFitFailsAndLeavesNoFile)
{
    // Small exports too: they sit in a write buffer until the file is closed, and fail only then.
    struct Case {
        int favorites;
        rlim_t room;
    };
    const QString exported = sandbox.runtimeFolder() + "/vellumo/exported_data.csv";
    for (const Case c : {Case{1, 0}, Case{3, 16}, Case{100, 4096}}) {
        storeFavorites(c.favorites); // added to those of the case before
        DataModel model(openCurrent());
        ASSERT_TRUE(model.makeCSVFile()); // an earlier export, which goes in any case
        const qsizetype linesBefore = sandbox.consoleLines().size();
        {
            FullDisk full(c.room);
            EXPECT_FALSE(model.makeCSVFile()) << c.favorites;
        }
        EXPECT_FALSE(QFile::exists(exported)) << c.favorites;
        EXPECT_EQ(sandbox.consoleLines().size(), linesBefore + 1) << c.favorites;
        EXPECT_EQ(QDir(sandbox.runtimeFolder() + "/vellumo").entryList(QDir::Files | QDir::Hidden), QStringList());
        // With room again it works.
        EXPECT_TRUE(model.makeCSVFile());
    }
}

TEST_F(StoreFaultsTest, TheExportWithoutAFolderOfItsOwnFailsAndWritesNothingElsewhere)
{
    // No runtime folder, and a file where the cache folder should be.
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", sandbox.path() + "/missing");
    testing_support::ScopedEnv cache("XDG_CACHE_HOME", sandbox.path() + "/work/file");
    ASSERT_TRUE(QDir(sandbox.path()).mkpath("work"));
    {
        QFile file(sandbox.path() + "/work/file");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(sandbox.path() + "/work"));
    storeFavorites(3);
    DataModel model(openCurrent());
    const bool made = model.makeCSVFile().has_value();
    QDir::setCurrent(previous);
    EXPECT_FALSE(made);
    EXPECT_EQ(QDir(sandbox.path() + "/work").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"file"});
    EXPECT_EQ(sandbox.consoleLines().size(), 1);
}

TEST_F(StoreFaultsTest, TwoProgramsAddingAtOnceKeepTheHistoryRulesAfterEveryCommit)
{
    openCurrent(); // the store exists before the programs start
    Child first("add 0", storePath());
    Child second("add 1", storePath());
    first.waitFor("OPEN");
    second.waitFor("OPEN");
    first.tell("go");
    second.tell("go");
    EXPECT_EQ(first.waitFor("BROKEN"), "0");
    EXPECT_EQ(second.waitFor("BROKEN"), "0");
    first.finish();
    second.finish();
}

TEST_F(StoreFaultsTest, TheMainContextLetsGoOfTheEntriesTheHistoryRulesDeleted)
{
    DataModel model(openCurrent());
    ModelContext &main = *model.modelContainer().mainContext();
    for (int i = 0; i < 400; ++i) {
        model.addHistory(newHistory(QString("https://example.org/%1").arg(i % 50)));
        if (i % 25 == 24)
            endTurn();
    }
    endTurn();
    EXPECT_EQ(main.findChildren<History *>(Qt::FindDirectChildrenOnly).size(), DataModel::historyCap);
}

namespace {

// The other programs of the tests above, in the role given, on the store at the path given.
int playOtherProgram(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return 2;
    const QString role = arguments[0];
    const QString storePath = arguments[1];
    if (role == "stall") {
        // A save that stops half way (a program stopped, a slow disk), holding the store as our programs do.
        const auto lock = StoreLock::shared(storePath);
        sqlite3 *writer = nullptr;
        sqlite3_open(storePath.toUtf8().constData(), &writer);
        if (sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        std::printf("WRITING\n");
        std::fflush(stdout);
        std::string command;
        while (std::getline(std::cin, command) && command != "quit") {
        }
        sqlite3_close(writer);
        return 0;
    }
    auto container = std::make_shared<ModelContainer>(DataModel::schema(), DataMigrationPlan::plan(),
                                                      DataModel::configuration(storePath));
    auto say = [](const char *line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    };
    say("OPEN");
    std::string command;
    if (role == "hold") {
        while (std::getline(std::cin, command) && command != "quit") {
            ModelContext context(*container);
            for (int i = 0; i < 20; ++i)
                context.insert(new Favorite(platform::makeUUIDString(), 0, std::nullopt,
                                            QString("https://other.example/%1").arg(i)));
            context.save();
            say("SAVED");
        }
        return 0;
    }
    // "add N": add texts that the other adder adds too, and check the committed history after each add.
    std::getline(std::cin, command);
    DataModel model(container);
    sqlite3 *reader = nullptr;
    sqlite3_open(storePath.toUtf8().constData(), &reader);
    sqlite3_busy_timeout(reader, 10000);
    int broken = 0;
    for (int i = 0; i < 150; ++i) {
        model.addHistory(new History(platform::makeUUIDString(), QDateTime::currentDateTimeUtc(),
                                     QString("https://example.org/%1").arg((i * 7 + role.back().digitValue()) % 30)));
        sqlite3_stmt *check = nullptr;
        sqlite3_prepare_v2(reader, "SELECT count(*), count(DISTINCT url) FROM History", -1, &check, nullptr);
        if (sqlite3_step(check) == SQLITE_ROW &&
            (sqlite3_column_int(check, 0) > DataModel::historyCap ||
             sqlite3_column_int(check, 0) != sqlite3_column_int(check, 1)))
            ++broken;
        sqlite3_finalize(check);
        endTurn();
    }
    sqlite3_close(reader);
    std::printf("BROKEN %d\n", broken);
    std::fflush(stdout);
    return 0;
}

const testing_support::HelperProgram otherProgram("other-program", playOtherProgram);

// Saves an entry of the process's store on a full disk and ends without a turn of the event loop.
const testing_support::HelperProgram pendingAtExit("pending-at-exit", [](const QStringList &) {
    ModelContext &main = *DataModel::shared().modelContainer().mainContext();
    static FullDisk full(4096); // for the rest of the program
    main.insert(new History(platform::makeUUIDString(), QDateTime::currentDateTimeUtc(), "https://example.org/"));
    platform::store::runOrPrint([&main] { main.save(); });
    return main.hasChanges() ? 0 : 3;
});

} // namespace

// Programs killed at random moments while they save, migrate or reset the store: afterwards the store opens, SQLite
// finds it intact, nothing reported saved is missing, and the history rules hold. The moments are the store's fault
// points (every file step of a reset and every few SQLite steps), drawn from a fixed seed so that a failure repeats.
#include "RecordsFixture.h"

#include "records/schema/SchemaV1.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <csignal>
#include <cstdio>

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

using namespace records;

using namespace platform::store;

namespace {

constexpr int killsPerKind = 50;
constexpr quint32 seed = 20261214;

struct ChildRun {
    bool killed = false;
    qint64 points = 0;     // fault points the child passed (when it was not killed)
    QList<QByteArray> lines; // what it reported done
};

int reportFd = -1;

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    [[maybe_unused]] const auto written = ::write(reportFd, text.constData(), size_t(text.size()));
}

// The program's work of each kind; it reports each thing done once it is saved.
void work(const QString &kind, const QString &folder)
{
    if (kind == "reset")
        platform::UserDefaults::standard().set(qint64(2), DataModel::crashCountKey);
    DataModel::StoreOpening opening = DataModel::openStore(folder);
    if (!opening.container) {
        report("FAILED " + opening.failure.toUtf8());
        return;
    }
    if (kind != "save")
        return;
    DataModel model(opening.container);
    ModelContext &main = *model.modelContainer().mainContext();
    // Fresh texts each run: the process id tells runs apart.
    const QString run = QString::number(::getpid());
    QList<Favorite *> favorites;
    for (int step = 0; step < 30; ++step) {
        const QString text = QString("https://h.example/%1/%2").arg(run).arg(step % 12);
        model.addHistory(new History(platform::makeUUIDString(), QDateTime::currentDateTimeUtc(), text));
        if (!main.hasChanges())
            report("H " + text.toUtf8());
        if (step % 3 == 0) {
            const QString url = QString("https://f.example/%1/%2").arg(run).arg(step);
            favorites << new Favorite(platform::makeUUIDString(), step, std::nullopt, url);
            main.insert(favorites.last());
            main.save();
            report("F " + url.toUtf8());
        }
        if (step % 5 == 4 && favorites.size() > 1) {
            Favorite *gone = favorites.takeFirst();
            const QString url = gone->url();
            main.deleteModel(gone);
            main.save();
            report("D " + url.toUtf8());
        }
    }
}

// A copy of this process (fork: no start-up cost) does the kind of work in the folder and dies at the given fault
// point (none: 0). The parent holds no store open while it forks.
ChildRun runChild(const QString &kind, const QString &folder, qint64 killAt)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        reportFd = pipeFds[1];
        static qint64 points = 0;
        static qint64 target = 0;
        target = killAt;
        StoreFiles::setFaultHook([] {
            if (++points == target)
                ::kill(::getpid(), SIGKILL);
        });
        try {
            work(kind, folder);
        } catch (const StoreError &error) {
            report("FAILED " + error.description().toUtf8());
        }
        StoreFiles::setFaultHook({});
        report("POINTS " + QByteArray::number(points));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        output.append(buffer, got);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("POINTS "))
            run.points = line.mid(7).toLongLong();
        else if (line.startsWith("FAILED "))
            ADD_FAILURE() << kind.toStdString() << ": " << line.constData();
        else if (!line.isEmpty())
            run.lines << line;
    }
    return run;
}

QString integrityOf(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

template <typename T>
QSet<QString> urlSet(const QList<T *> &records)
{
    QSet<QString> set;
    for (const T *record : records)
        set.insert(record->url());
    return set;
}

void expectHistoryRules(const QList<History *> &history)
{
    EXPECT_LE(history.size(), DataModel::historyCap);
    EXPECT_EQ(urlSet(history).size(), history.size()) << "a text is in the history twice";
}

} // namespace

class FaultInjectionTest : public RecordsTest {
protected:
    // Kills a child at random fault points until there were enough kills; after each, check(run).
    template <typename Prepare, typename Check>
    void killRepeatedly(const QString &kind, Prepare prepare, Check check)
    {
        prepare();
        const ChildRun calibration = runChild(kind, sandbox.appGroup(), 0);
        ASSERT_FALSE(calibration.killed);
        ASSERT_GT(calibration.points, 0);
        check(calibration);
        QRandomGenerator random(seed);
        int kills = 0;
        for (int attempt = 0; kills < killsPerKind && attempt < 2 * killsPerKind; ++attempt) {
            prepare();
            const qint64 killAt = 1 + qint64(random.bounded(quint32(calibration.points)));
            SCOPED_TRACE(testing::Message() << kind.toStdString() << " killed at point " << killAt);
            const ChildRun run = runChild(kind, sandbox.appGroup(), killAt);
            kills += run.killed ? 1 : 0;
            check(run);
            if (HasFailure())
                return;
        }
        EXPECT_GE(kills, killsPerKind);
    }

    // Opens the store as the next program would, and checks what SQLite and the history rules say of it.
    std::shared_ptr<ModelContainer> reopen()
    {
        platform::UserDefaults::standard().set(qint64(0), DataModel::crashCountKey);
        DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
        EXPECT_TRUE(opening.container) << opening.failure.toStdString();
        EXPECT_EQ(integrityOf(storePath()), "ok");
        return opening.container;
    }

    QStringList backups() const
    {
        QStringList found;
        QDirIterator files(sandbox.appGroup(), {"Tessaly-MigrationBackup-*.sqlite"}, QDir::Files);
        while (files.hasNext())
            found << files.next();
        return found;
    }
    void removeStoreAndBackups() const
    {
        QDir group(sandbox.appGroup());
        for (const QString &name : group.entryList(QDir::Files))
            group.remove(name);
    }
};

TEST_F(FaultInjectionTest, KilledWhileSaving)
{
    killRepeatedly(
        "save", [] {},
        [this](const ChildRun &run) {
            auto container = reopen();
            if (!container)
                return;
            ModelContext context(*container);
            const QSet<QString> favorites = urlSet(context.fetch<Favorite>());
            const QList<History *> history = context.fetch<History>();
            expectHistoryRules(history);
            QSet<QString> added, kept, deleted;
            for (const QByteArray &line : run.lines) {
                const QString url = QString::fromUtf8(line.mid(2));
                if (line.startsWith("F ")) {
                    kept.insert(url);
                } else if (line.startsWith("D ")) {
                    kept.remove(url);
                    deleted.insert(url);
                } else {
                    added.insert(url);
                }
            }
            EXPECT_TRUE(favorites.contains(kept)) << "a favourite reported saved is missing";
            EXPECT_FALSE(favorites.intersects(deleted)) << "a favourite reported deleted is back";
            // Each run adds fewer distinct texts than the history keeps, all newer than what was there before.
            EXPECT_TRUE(urlSet(history).contains(added)) << "a history entry reported saved is missing";
        });
}

TEST_F(FaultInjectionTest, KilledWhileMigrating)
{
    const QString v1Template = sandbox.path() + "/v1.sqlite";
    {
        ModelContainer writer(SchemaV1::schema(), std::nullopt, DataModel::configuration(v1Template));
        ModelContext context(writer);
        for (int i = 0; i < 200; ++i) {
            const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000 + i, Qt::UTC);
            context.insert(SchemaV1::Favorite::schemaMetadata(),
                           {{"date", date}, {"title", QString("F%1").arg(i)}, {"url", QString("https://f.example/%1").arg(i)}});
            context.insert(SchemaV1::History::schemaMetadata(),
                           {{"date", date}, {"url", QString("https://h.example/%1").arg(i)}});
        }
        context.save();
    }
    killRepeatedly(
        "open",
        [&] {
            removeStoreAndBackups();
            ASSERT_TRUE(QFile::copy(v1Template, storePath()));
        },
        [this](const ChildRun &) {
            auto container = reopen(); // finishes what the killed program began
            if (!container)
                return;
            EXPECT_EQ(container->storeVersion(), (Version{2, 2, 1}));
            ModelContext context(*container);
            EXPECT_EQ(context.fetch<Favorite>().size(), 200);
            expectHistoryRules(context.fetch<History>());
        });
}

TEST_F(FaultInjectionTest, KilledWhileResetting)
{
    // A store with part of its saves still in its write-ahead log, copied while its program has it open.
    const QString storeTemplate = sandbox.path() + "/template";
    QDir().mkpath(storeTemplate);
    {
        auto container = openCurrent();
        ModelContext context(*container);
        for (int i = 0; i < 200; ++i)
            context.insert(newFavorite(QString("https://f.example/%1").arg(i)));
        context.save();
        for (const QString &suffix : StoreFiles::suffixes)
            QFile::copy(storePath() + suffix, storeTemplate + "/Tessaly.sqlite" + suffix);
    }
    killRepeatedly(
        "reset",
        [&] {
            removeStoreAndBackups();
            for (const QString &suffix : StoreFiles::suffixes)
                QFile::copy(storeTemplate + "/Tessaly.sqlite" + suffix, storePath() + suffix);
        },
        [this](const ChildRun &) {
            // The favourites are in the store, or the store is new and a whole backup holds them.
            const QStringList made = backups();
            auto container = reopen();
            if (!container)
                return;
            const qsizetype inStore = ModelContext(*container).fetch<Favorite>().size();
            if (inStore == 200)
                return;
            EXPECT_EQ(inStore, 0);
            ASSERT_EQ(made.size(), 1);
            EXPECT_EQ(integrityOf(made[0]), "ok");
            ModelContainer backup(DataModel::schema(), DataMigrationPlan::plan(), DataModel::configuration(made[0]));
            EXPECT_EQ(ModelContext(backup).fetch<Favorite>().size(), 200);
        });
}

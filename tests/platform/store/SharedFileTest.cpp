#include "StoreFixture.h"

#include "platform/store/SQLiteConnection.h"

#include "support/HelperProgram.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <thread>

using namespace platform::store;
using testrecords::Note;

TEST_F(StoreTest, TwoContainersOnOneFileSeeEachOthersSavedRowsAtTheirNextFetch)
{
    auto first = open();
    auto second = open();
    ModelContext a(*first);
    ModelContext b(*second);
    a.insert(new Note("from a"));
    a.save();
    EXPECT_TRUE(QFile::exists(storePath() + "-wal"));
    EXPECT_EQ(texts(b.fetch<Note>()), QStringList{"from a"});

    b.insert(new Note("from b"));
    b.fetch<Note>().last()->setText("changed by b");
    b.save();
    EXPECT_EQ(texts(a.fetch<Note>()), (QStringList{"from b", "changed by b"}));
}

namespace {

constexpr int notesPerSave = 500;
const char *readyMark = "WRITER-STOPPED";

// The writer: saves notesPerSave notes into the store at the path given and stops, either inside the save just
// before it commits ("before-commit") or after it ("after-save"), until it is killed.
int saveAndStop(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return 2;
    auto stop = [] {
        std::printf("\n%s\n", readyMark);
        std::fflush(stdout);
        std::getchar(); // until killed
        std::_Exit(1);
    };
    platform::store::ModelConfiguration configuration;
    configuration.url = arguments[0];
    ModelContainer container(testrecords::currentSchema(), std::nullopt, configuration);
    ModelContext context(container);
    for (int i = 0; i < notesPerSave; ++i)
        context.insert(new Note(QStringLiteral("note %1").arg(i)));
    if (arguments[1] == "before-commit")
        SQLiteConnection::setBeforeCommitHook(stop);
    context.save();
    stop();
    return 1;
}

const testing_support::HelperProgram storeWriter("store-writer", saveAndStop);

// Starts the writer on the store, waits until it has stopped, kills it, and counts the notes it left.
int notesAfterKillingAWriter(const QString &storePath, const QString &when)
{
    QProcess writer;
    testing_support::startHelper(writer, "store-writer", {storePath, when});
    QByteArray output;
    while (!output.contains(readyMark)) {
        if (!writer.waitForReadyRead(-1)) {
            ADD_FAILURE() << "the writer ended early: " << output.constData();
            return -1;
        }
        output += writer.readAllStandardOutput();
    }
    writer.kill();
    writer.waitForFinished(-1);

    platform::store::ModelConfiguration configuration;
    configuration.url = storePath;
    ModelContainer container(testrecords::currentSchema(), std::nullopt, configuration);
    ModelContext context(container);
    return int(context.fetch<Note>().size());
}

} // namespace

TEST_F(StoreTest, AWriterKilledInTheMiddleOfASaveLeavesAllOfItOrNone)
{
    open(); // the store exists before the writer starts
    EXPECT_EQ(notesAfterKillingAWriter(storePath(), "before-commit"), 0);
    EXPECT_EQ(notesAfterKillingAWriter(storePath(), "after-save"), notesPerSave);
}

TEST_F(StoreTest, ContextsOnOtherThreadsShareTheContainerSafely)
{
    auto container = open();
    ModelContext *main = container->mainContext();
    constexpr int workerNotes = 200;
    std::thread worker([&] {
        // A fresh context belongs to the thread that made it.
        ModelContext context(*container);
        for (int i = 0; i < workerNotes; ++i) {
            context.insert(new Note(QStringLiteral("worker %1").arg(i)));
            if (i % 10 == 9)
                context.save();
        }
    });
    int mainNotes = 0;
    for (; mainNotes < 100; ++mainNotes) {
        main->insert(new Note(QStringLiteral("main %1").arg(mainNotes)));
        main->save();
        main->fetch<Note>();
    }
    worker.join();
    const QStringList all = texts(ModelContext(*container).fetch<Note>());
    EXPECT_EQ(all.filter(QRegularExpression("^worker ")).size(), workerNotes);
    EXPECT_EQ(all.filter(QRegularExpression("^main ")).size(), mainNotes);
    // The worker's saves reached the main queue as notifications for the main thread's observers.
    sandbox.clock().runPending();
}

#include "StoreFixture.h"

#include "platform/runtime/ManualClock.h"

#include "support/HelperProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdlib>

using namespace platform::store;
using testrecords::Note;

namespace {

// Held like a program's one store, and so let go only when the process exits.
std::unique_ptr<ModelContainer> &processStore()
{
    static std::unique_ptr<ModelContainer> container;
    return container;
}

// A program that changes the store at the path given and ends before the main queue's next turn: by quitting the
// application ("quit") or by calling exit() ("exit").
int changeAndEnd(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return 2;
    // A queue whose next turn never comes.
    auto clock = platform::ManualClock::install();
    ModelConfiguration configuration;
    configuration.url = arguments[0];
    processStore() = std::make_unique<ModelContainer>(testrecords::currentSchema(), std::nullopt, configuration);
    processStore()->mainContext()->insert(new Note(QStringLiteral("pending at ") + arguments[1]));
    if (arguments[1] == "quit") {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        std::_Exit(0); // no destructor runs: only the quit itself may have written
    }
    std::exit(0);
}

const testing_support::HelperProgram endingProgram("store-exit", changeAndEnd);

// Runs the program above on the store in the way given; returns the notes on disk afterwards.
QStringList notesAfterAProgramThatEnds(const QString &storePath, const QString &how)
{
    QProcess child;
    testing_support::startHelper(child, "store-exit", {storePath, how});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        ADD_FAILURE() << how.toStdString() << ": " << child.readAllStandardOutput().constData();

    ModelConfiguration configuration;
    configuration.url = storePath;
    ModelContainer container(testrecords::currentSchema(), std::nullopt, configuration);
    ModelContext reader(container);
    QStringList texts;
    for (Note *note : reader.fetch<Note>())
        texts << note->text();
    return texts;
}

} // namespace

TEST_F(StoreTest, WhatIsPendingInTheMainContextIsWrittenWhenTheProgramEndsBeforeTheNextTurn)
{
    open(); // the store exists before the program starts
    // The application quits (its window closed); the process then ends at once.
    EXPECT_EQ(notesAfterAProgramThatEnds(storePath(), "quit"), QStringList{"pending at quit"});
    // The program calls exit(): its store goes with the process's static objects.
    EXPECT_EQ(notesAfterAProgramThatEnds(storePath(), "exit"), (QStringList{"pending at exit", "pending at quit"}));
}

TEST_F(StoreTest, AContainerThatGoesWritesWhatIsPendingInItsMainContext)
{
    auto container = open();
    Note *saved = new Note("saved");
    container->mainContext()->insert(saved);
    container->mainContext()->save();
    container->mainContext()->insert(new Note("inserted"));
    saved->setText("changed");
    container.reset();

    container = open();
    EXPECT_EQ(texts(ModelContext(*container).fetch<Note>()), (QStringList{"inserted", "changed"}));
    // A context that does not save by itself drops its changes when it goes, as it always has.
    {
        ModelContext scratch(*container);
        scratch.insert(new Note("dropped"));
    }
    EXPECT_EQ(texts(ModelContext(*container).fetch<Note>()), (QStringList{"inserted", "changed"}));
}

TEST_F(StoreTest, AnAutosaveTheQueueDroppedIsScheduledAgainByTheNextChange)
{
    auto container = open();
    ModelContext *main = container->mainContext();
    auto lost = platform::ManualClock::install();
    main->insert(new Note("lost turn"));
    // The queue that held the turn goes away without running it.
    lost->uninstall();
    lost.reset();
    main->insert(new Note("next change"));
    sandbox.clock().runPending();
    EXPECT_FALSE(main->hasChanges());
    EXPECT_EQ(texts(ModelContext(*container).fetch<Note>()), (QStringList{"next change", "lost turn"}));
}

/*
 * Checks when a context frees its records. A deleted record stays until its deletion is saved and
 * the turn's deferred deletions run, and it outlives that while it is retained, has a connected
 * observer, or is still listed by a Query. liveNotes counts the Note objects still parented
 * directly to the context.
 */
#include "StoreFixture.h"

#include "platform/store/Query.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>

using namespace platform::store;
using testrecords::Note;

namespace {

// The end of the event-loop turn, where records nobody holds are freed.
void endTurn()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int liveNotes(const ModelContext &context)
{
    return int(context.findChildren<Note *>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

TEST_F(StoreTest, ARecordWhoseDeletionIsSavedIsFreedUnlessSomethingHoldsIt)
{
    auto container = open();
    ModelContext context(*container);
    // Fetching lists newest first, so notes[0] is note 39, notes[1] is note 38 and notes[2] is
    // note 37.
    for (int i = 0; i < 40; ++i)
        context.insert(new Note(QStringLiteral("note %1").arg(i)));
    context.save();
    const QList<Note *> notes = context.fetch<Note>();
    Note *held = notes[0];
    held->retain();
    Note *observed = notes[1];
    auto view = std::make_unique<QObject>();
    QObject::connect(observed, &Note::textChanged, view.get(), [] {});
    QPointer<Note> free = notes[2];
    Note *neverStored = new Note("never stored");
    context.insert(neverStored);
    QPointer<Note> neverStoredGuard = neverStored;

    for (Note *note : notes)
        context.deleteModel(note);
    context.deleteModel(neverStored);
    // Until the save and the end of the turn every record stays readable for whoever just deleted it.
    EXPECT_EQ(free->text(), "note 37");
    context.save();
    EXPECT_TRUE(free);
    endTurn();

    EXPECT_FALSE(free);
    EXPECT_FALSE(neverStoredGuard);
    // Of the 40 stored notes and the unsaved one, only the retained note and the observed note
    // remain.
    EXPECT_EQ(liveNotes(context), 2);
    EXPECT_TRUE(held->isDeleted());
    EXPECT_EQ(held->text(), "note 39");
    EXPECT_EQ(observed->text(), "note 38");

    QPointer<Note> heldGuard = held;
    // Releasing the last hold lets the next end of turn free it.
    held->release();
    endTurn();
    EXPECT_FALSE(heldGuard);
    EXPECT_EQ(liveNotes(context), 1);

    // And once its last observer goes (a row that left its list), the observed one.
    QPointer<Note> observedGuard = observed;
    view.reset();
    endTurn();
    EXPECT_FALSE(observedGuard);
    EXPECT_EQ(liveNotes(context), 0);
}

TEST_F(StoreTest, ARecordWhoseRowAnotherContextDeletedIsFreedAtTheNextFetch)
{
    auto container = open();
    ModelContext context(*container);
    context.insert(new Note("kept"));
    context.insert(new Note("gone"));
    context.save();
    QPointer<Note> gone = context.fetch<Note>().first();
    ASSERT_EQ(gone->text(), "gone");

    ModelContext other(*container);
    other.deleteModel(other.fetch<Note>().first());
    other.save();
    // The fetch sees the other context's deletion and leaves gone out of its results; the object
    // itself goes at the end of the turn.
    EXPECT_EQ(texts(context.fetch<Note>()), QStringList{"kept"});
    endTurn();
    EXPECT_FALSE(gone);
    EXPECT_EQ(liveNotes(context), 1);
}

TEST_F(StoreTest, ARecordAQueryShowsStaysUntilTheQueryLetsGoOfIt)
{
    auto container = open();
    ModelContext *main = container->mainContext();
    main->insert(new Note("shown"));
    main->save();
    auto query = std::unique_ptr<Query>(Query::make<Note>(main));
    QPointer<Note> shown = query->resultsAs<Note>().value(0);
    ASSERT_TRUE(shown);

    main->deleteModel(shown);
    main->save();
    endTurn();
    ASSERT_TRUE(shown); // the query still lists it until its refresh
    // The query's refresh runs in the pending turn; only once it has dropped the row can the
    // record be freed.
    sandbox.clock().runPending();
    EXPECT_EQ(query->count(), 0);
    endTurn();
    EXPECT_FALSE(shown);
}

/*
 * Tests for ModelContext over a container from the StoreFixture. A fetch merges unsaved inserts,
 * deletes and edits over stored rows, newest first. A save writes them, turns temporary IDs into
 * permanent ones, and posts didSaveObjectIDsNotification only when something changed. A failed
 * save leaves both the store and the pending changes untouched. Further tests cover sort
 * descriptors, values kept across reopening, the main context saving itself on the next main-queue
 * turn, and a store opened with allowsSave false.
 */
#include "StoreFixture.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/store/StoreError.h"

#include <QFile>
#include <QSignalSpy>

using namespace platform::store;
using testrecords::Note;
using testrecords::Tag;

TEST_F(StoreTest, FetchShowsUnsavedChangesOverTheStoreNewestFirst)
{
    auto container = open();
    ModelContext context(*container);
    auto *a = new Note("a");
    auto *b = new Note("b");
    context.insert(a);
    context.insert(b);
    EXPECT_TRUE(context.hasChanges());
    // Newest first: b, inserted after a, comes first.
    EXPECT_EQ(texts(context.fetch<Note>()), (QStringList{"b", "a"}));
    context.save();
    EXPECT_FALSE(context.hasChanges());

    context.insert(new Note("c"));
    context.deleteModel(b);
    a->setText("A");
    // c is the newest insert, b is hidden as deleted, and a shows its unsaved edit.
    EXPECT_EQ(texts(context.fetch<Note>()), (QStringList{"c", "A"}));
    // One object per stored row within a context.
    EXPECT_EQ(context.fetch<Note>().last(), a);

    // A fresh context reads the saved state only, and picks up later saves at its next fetch.
    ModelContext fresh(*container);
    // This context sees only saved rows; the other context's unsaved c, the delete and the rename
    // are absent.
    const QList<Note *> before = fresh.fetch<Note>();
    EXPECT_EQ(texts(before), (QStringList{"b", "a"}));
    context.save();
    EXPECT_EQ(texts(fresh.fetch<Note>()), (QStringList{"c", "A"}));
    // The object fetched earlier now holds the saved value, so the later fetch refreshed the same
    // object.
    EXPECT_EQ(before.last()->text(), "A");

    // A deleted record stays readable while its context lives.
    EXPECT_TRUE(b->isDeleted());
    EXPECT_EQ(b->text(), "b");
    EXPECT_TRUE(context.fetch<Tag>().isEmpty());
}

TEST_F(StoreTest, DeletingAnUnsavedRecordLeavesNothingToSave)
{
    auto container = open();
    ModelContext context(*container);
    auto *note = new Note("never stored");
    context.insert(note);
    // Deleting an insert that was never saved cancels the insert.
    context.deleteModel(note);
    EXPECT_FALSE(context.hasChanges());
    EXPECT_TRUE(context.fetch<Note>().isEmpty());
    // Inserting it again takes it back.
    context.insert(note);
    EXPECT_EQ(context.fetch<Note>(), QList<Note *>{note});
}

TEST_F(StoreTest, EverySaveWithChangesPostsTheDidSaveNotificationAndOnlyThen)
{
    auto container = open();
    ModelContext context(*container);
    QList<platform::Notification> seen;
    platform::ObserverRegistration observer(didSaveObjectIDsNotification,
                                            [&](const platform::Notification &n) { seen << n; });
    // A save with no changes posts nothing.
    context.save();
    EXPECT_TRUE(seen.isEmpty());

    auto *note = new Note("x");
    context.insert(note);
    EXPECT_TRUE(note->persistentModelID().isTemporary());
    context.save();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].object, &context);
    EXPECT_FALSE(note->persistentModelID().isTemporary());
    // The notification lists the URI of the permanent ID.
    EXPECT_EQ(seen[0].userInfo.value("inserted_objectIDs").toList(),
              QVariantList{note->persistentModelID().uriRepresentation()});

    note->setText("x"); // the same value: observers hear of it, the store has nothing to save
    // An equal value leaves no change for the store.
    EXPECT_FALSE(context.hasChanges());
    note->setText("y");
    context.save();
    // The second save has nothing to save, so only one more notification arrives.
    context.save();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].userInfo.value("updated_objectIDs").toList().size(), 1);
}

TEST_F(StoreTest, EveryFieldWriteNotifiesAlsoWithAnEqualValue)
{
    Note note("same");
    QSignalSpy spy(&note, &Note::textChanged);
    note.setText("same");
    note.setText("other");
    // One signal per write, including the write of an equal value.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(StoreTest, RecordsKeepTheirValuesAcrossReopeningAndAbsentValuesStayAbsent)
{
    {
        auto container = open();
        ModelContext context(*container);
        context.insert(new Note("with rank", 2.5));
        context.insert(new Note("without rank"));
        context.save();
    }
    auto container = open();
    ModelContext context(*container);
    const QList<Note *> notes = context.fetch<Note>();
    ASSERT_EQ(notes.size(), 2);
    // Newest first: "without rank", inserted last, comes first and its rank reads back as absent.
    EXPECT_EQ(notes[0]->rank(), std::nullopt);
    EXPECT_EQ(notes[1]->rank(), 2.5);
    // A date field read by key survives reopening as the same UTC instant.
    EXPECT_EQ(notes[1]->valueForKey("stamp").toDateTime(), QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
}

TEST_F(StoreTest, SortDescriptorsOrderWithAbsentValuesFirstAndTiesInStoreOrder)
{
    auto container = open();
    ModelContext context(*container);
    context.insert(new Note("one", 1));
    context.insert(new Note("none"));
    context.insert(new Note("three", 3));
    context.insert(new Note("other one", 1));
    // Absent ranks sort first, and the tie at 1 keeps newest-first store order, so "other one"
    // comes before "one".
    EXPECT_EQ(texts(context.fetch<Note>({{"rank", SortOrder::forward}})),
              (QStringList{"none", "other one", "one", "three"}));
    // Reversing flips the ranks and moves the absent value last, but the tie keeps its store
    // order.
    EXPECT_EQ(texts(context.fetch<Note>({{"rank", SortOrder::reverse}})),
              (QStringList{"three", "other one", "one", "none"}));
    // Sorting by an unknown key throws StoreError.
    EXPECT_THROW(context.fetch<Note>({{"missing", SortOrder::forward}}), StoreError);
}

TEST_F(StoreTest, TheMainContextSavesItselfOnTheNextMainQueueTurn)
{
    auto container = open();
    ModelContext *main = container->mainContext();
    main->insert(new Note("m"));
    ModelContext reader(*container);
    // Before the main queue turns, the main context's insert is not in the store.
    EXPECT_TRUE(reader.fetch<Note>().isEmpty());
    // Running pending main-queue work performs the main context's save.
    sandbox.clock().runPending();
    EXPECT_FALSE(main->hasChanges());
    EXPECT_EQ(texts(reader.fetch<Note>()), QStringList{"m"});
}

TEST_F(StoreTest, AFailedSaveChangesNothingInTheStoreAndKeepsTheChangesPending)
{
    auto container = open();
    ModelContext context(*container);
    auto *note = new Note("kept");
    context.insert(note);
    context.save();
    // A trigger makes the store abort any insert whose text is 'refused'.
    executeRaw("CREATE TRIGGER refuse BEFORE INSERT ON Note WHEN NEW.text = 'refused' "
               "BEGIN SELECT RAISE(ABORT, 'refused by the store'); END");

    note->setText("changed");
    auto *accepted = new Note("accepted");
    context.insert(accepted);
    context.insert(new Note("refused"));
    try {
        // This save holds an update and two inserts, and the trigger aborts the third.
        context.save();
        FAIL() << "the save should fail";
    } catch (const StoreError &error) {
        EXPECT_EQ(error.description(), "refused by the store");
    }
    EXPECT_TRUE(context.hasChanges());
    // The accepted insert keeps its temporary ID, so no part of the save was applied.
    EXPECT_TRUE(accepted->persistentModelID().isTemporary());
    ModelContext reader(*container);
    // The update to "changed" did not reach the store either.
    EXPECT_EQ(texts(reader.fetch<Note>()), QStringList{"kept"});
}

TEST_F(StoreTest, AStoreOpenedWithoutSavingRefusesToSave)
{
    // The file has to exist before it is opened with saving disallowed.
    open(); // makes the file
    ModelConfiguration configuration;
    configuration.url = storePath();
    configuration.allowsSave = false;
    ModelContainer container(testrecords::currentSchema(), std::nullopt, configuration);
    ModelContext context(container);
    context.insert(new Note("x"));
    // Inserting is allowed in memory, but the save throws.
    EXPECT_THROW(context.save(), StoreError);
}

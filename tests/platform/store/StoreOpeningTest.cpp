/*
 * Checks opening a store whose file is older, newer, foreign, corrupt or held in memory. A
 * MigrationPlan carries a 1.0.0 store to 1.1.0 through one custom stage, and a failing stage
 * leaves the file as it was. Files that are not recognised make the ModelContainer constructor
 * throw StoreError.
 */
#include "StoreFixture.h"

#include "platform/store/StoreError.h"

#include <QFile>

using namespace platform::store;
using testrecords::Note;
using testrecords::OldNote;

namespace {

// Records which stage callbacks ran; the plan's callbacks hold it by reference, so it must outlive
// each opening that uses the plan.
struct StageLog {
    QStringList steps;
};

// 1.0.0 -> 1.1.0: drop notes without text before the change, rank the rest after it.
MigrationPlan testPlan(StageLog &log, bool dropEmpty = true, bool failAfterDropping = false)
{
    // The first callback runs against the old layout before the change, the second against the new
    // layout after it.
    MigrationStage stage = MigrationStage::custom(
        testrecords::oldSchema(), testrecords::currentSchema(),
        [&log, dropEmpty, failAfterDropping](ModelContext &context) {
            log.steps << "will";
            // Deletes the OldNote whose text was never set; writeOldStore leaves exactly one such
            // row.
            if (dropEmpty)
                for (OldNote *note : context.fetch<OldNote>())
                    if (!note->text())
                        context.deleteModel(note);
            context.save();
            // Throwing after the save shows that the stage's own save is undone along with the
            // rest.
            if (failAfterDropping)
                throw StoreError("stage failed");
        },
        [&log](ModelContext &context) {
            log.steps << "did";
            for (Note *note : context.fetch<Note>())
                note->setRank(1);
            context.save();
        });
    return {{testrecords::oldSchema(), testrecords::currentSchema()}, {stage}};
}

} // namespace

class StoreOpeningTest : public StoreTest {
protected:
    void writeOldStore()
    {
        auto container = open(testrecords::oldSchema());
        EXPECT_EQ(container->storeVersion(), (Version{1, 0, 0}));
        ModelContext context(*container);
        context.insert(OldNote::schemaMetadata(), {{"text", "first"}});
        context.insert(OldNote::schemaMetadata(), {});
        context.insert(OldNote::schemaMetadata(), {{"text", "last"}});
        context.save();
    }
    QStringList oldTexts()
    {
        auto container = open(testrecords::oldSchema());
        ModelContext context(*container);
        QStringList result;
        for (OldNote *note : context.fetch<OldNote>())
            result << note->text().value_or("<none>");
        return result;
    }
};

TEST_F(StoreOpeningTest, AnOlderStoreIsCarriedForwardOnceInOneStage)
{
    writeOldStore();
    StageLog log;
    auto container = open(testrecords::currentSchema(), testPlan(log));
    EXPECT_EQ(log.steps, (QStringList{"will", "did"}));
    EXPECT_EQ(container->storeVersion(), (Version{1, 1, 0}));
    ModelContext context(*container);
    const QList<Note *> notes = context.fetch<Note>();
    // Fetches list newest first; the first callback dropped the empty middle note.
    EXPECT_EQ(texts(notes), (QStringList{"last", "first"})); // rows keep their order through the change
    for (Note *note : notes) {
        EXPECT_EQ(note->rank(), 1.0);
        // A new required field takes its declared default.
        EXPECT_EQ(note->valueForKey("stamp").toDateTime(), QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
    }
    // New rows come after the migrated ones in the store's order.
    context.insert(new Note("newest"));
    context.save();
    EXPECT_EQ(texts(context.fetch<Note>()).first(), "newest");
    container.reset();

    log.steps.clear();
    // The store is already at 1.1.0, so the plan's stage does not run again.
    open(testrecords::currentSchema(), testPlan(log));
    EXPECT_TRUE(log.steps.isEmpty());
}

TEST_F(StoreOpeningTest, AFailingStageRollsBackAndTheOpeningFailsWithItsError)
{
    writeOldStore();
    StageLog log;
    try {
        open(testrecords::currentSchema(), testPlan(log, true, true));
        FAIL() << "the opening should fail";
    } catch (const StoreError &error) {
        EXPECT_EQ(error.description(), "stage failed");
    }
    // All three old rows are still there, including the empty one the stage had deleted and saved.
    EXPECT_EQ(oldTexts(), (QStringList{"last", "<none>", "first"}));
    // The next opening starts again from the old version.
    EXPECT_NO_THROW(open(testrecords::currentSchema(), testPlan(log)));
}

TEST_F(StoreOpeningTest, AFieldThatBecomesRequiredTakesItsDeclaredDefaultWhereItHadNoValue)
{
    writeOldStore();
    StageLog log;
    auto container = open(testrecords::currentSchema(), testPlan(log, false));
    ModelContext context(*container);
    // With nothing dropped, the note without text reads as the empty string from text's declared
    // default.
    EXPECT_EQ(texts(context.fetch<Note>()), (QStringList{"last", "", "first"}));
}

TEST_F(StoreOpeningTest, StoresThatCannotBeRecognisedDoNotOpen)
{
    // A newer store without a way back.
    open(testrecords::currentSchema());
    // A 1.1.0 file opened with the 1.0.0 schema and no plan is refused.
    EXPECT_THROW(open(testrecords::oldSchema()), StoreError);

    // A file that is not a store of ours, and one that is no database at all.
    QFile::remove(storePath());
    executeRaw("CREATE TABLE somethingElse (x)");
    // A database holding only a foreign table is not taken for a store.
    EXPECT_THROW(open(), StoreError);
    QFile::remove(storePath());
    QFile garbage(storePath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    try {
        open();
        FAIL();
    } catch (const StoreError &error) {
        // 4096 bytes of 'x' are rejected by SQLite itself, and its message becomes the error's
        // description.
        EXPECT_EQ(error.description(), "file is not a database");
    }
}

TEST_F(StoreOpeningTest, AnInMemoryStoreStartsEmptyEachTime)
{
    ModelConfiguration configuration;
    configuration.isStoredInMemoryOnly = true;
    ModelContainer first(testrecords::currentSchema(), std::nullopt, configuration);
    ModelContext context(first);
    context.insert(new Note("only here"));
    context.save();
    ModelContext second(first);
    // A second context on the same in-memory container sees the saved note.
    EXPECT_EQ(texts(second.fetch<Note>()), QStringList{"only here"});
    ModelContainer other(testrecords::currentSchema(), std::nullopt, configuration);
    // Each in-memory container has its own store, so a new one starts empty.
    EXPECT_TRUE(ModelContext(other).fetch<Note>().isEmpty());
}

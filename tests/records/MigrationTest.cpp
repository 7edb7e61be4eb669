/*
 * Writes a store in each older layout with that version's own writer, then opens it with the
 * current schema and migration plan and checks the records that come out. The first test walks
 * every version from 1.0.0 to 2.2.0 with one complete favourite and history entry. The others each
 * pin one stage's rules: incomplete records and blank titles from 1.0.0, fresh identities from
 * 2.0.0, order from the date and pruned history from 2.1.0, the text identity into 2.2.0, its
 * default in 2.2.0, and a failing stage that leaves the file as it was and counts the failure.
 */
#include "RecordsFixture.h"

#include "records/schema/SchemaV1.h"
#include "records/schema/SchemaV2.h"
#include "records/schema/SchemaV2_0_1.h"
#include "records/schema/SchemaV2_1_0.h"
#include "records/schema/SchemaV2_1_1.h"
#include "records/schema/SchemaV2_2_0.h"

#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QSet>
#include <QUuid>

using namespace records;

using namespace platform::store;

namespace {

// A UTC instant from whole seconds plus milliseconds. For example, at(1700000000, 250) is
// 1700000000250 ms since the epoch.
QDateTime at(int secondsSince1970, int milliseconds = 0)
{
    // The cast comes before the multiply because 1700000000 * 1000 does not fit in an int.
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970) * 1000 + milliseconds, Qt::UTC);
}

// A QUuid whose first 32-bit field is n and whose other fields are zero. The same n always gives
// the same identity, which the 2.0.0 test needs to give three records the shared identity 7.
QVariant uuid(int n)
{
    return QVariant::fromValue(QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

} // namespace

// Every older layout, written by its own writer, opens as 2.2.1 and keeps a complete favourite and history entry.
TEST_F(RecordsTest, AStoreOfEveryOlderVersionOpensAsTheCurrentOne)
{
    // One older version: its schema and the raw field values of one favourite and one history
    // entry, keyed by that layout's attribute names.
    struct Case {
        Schema schema;
        QVariantMap favorite;
        QVariantMap history;
    };
    // The 250 ms give the date a fraction. For the versions that hold only a date, the check below
    // expects the order 1700000000.25 to come from it. That is the same value 2.1.1 and 2.2.0
    // store directly as orderIndex.
    const QDateTime date = at(1700000000, 250);
    // The 1.0.0 history entry carries a title, which no later history layout has. The checks never
    // read it.
    const std::vector<Case> cases{
        {SchemaV1::schema(), {{"date", date}, {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"date", date}, {"title", "ignored"}, {"url", "scanned text"}}},
        {SchemaV2::schema(), {{"id", uuid(1)}, {"date", date}, {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"id", uuid(2)}, {"date", date}, {"url", "scanned text"}}},
        {SchemaV2_0_1::schema(),
         {{"id", uuid(1)}, {"date", date}, {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"id", uuid(2)}, {"date", date}, {"url", "scanned text"}}},
        {SchemaV2_1_0::schema(),
         {{"id", uuid(1)}, {"date", date}, {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"id", uuid(2)}, {"date", date}, {"url", "scanned text"}}},
        {SchemaV2_1_1::schema(),
         {{"id", uuid(1)}, {"orderIndex", 1700000000.25}, {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"id", uuid(2)}, {"date", date}, {"url", "scanned text"}}},
        {SchemaV2_2_0::schema(),
         {{"id", uuid(1)}, {"uuid", "6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"}, {"orderIndex", 1700000000.25},
          {"title", "Shop"}, {"url", "https://shop.example/a"}},
         {{"id", uuid(2)}, {"uuid", "00000000-0000-4000-8000-00000000ABCD"}, {"date", date}, {"url", "scanned text"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.schema.version.text().toStdString());
        // Removes the store migrated by the previous case, so the writer starts a new file at its
        // own version; writeStore asserts that it did.
        QFile::remove(storePath());
        // Index 0 is the favourite and 1 the history entry, the order the Schemas test in
        // RecordsTest.cpp checks for every version.
        writeStore(c.schema, [&](ModelContext &context) {
            context.insert(*c.schema.entities[0], c.favorite);
            context.insert(*c.schema.entities[1], c.history);
        });
        // The current schema with the plan, so this open runs every stage from the written version
        // up to 2.2.1.
        auto container = openCurrent();
        EXPECT_EQ(container->storeVersion(), (Version{2, 2, 1}));
        ModelContext context(*container);
        const QList<Favorite *> favorites = context.fetch<Favorite>();
        ASSERT_EQ(favorites.size(), 1);
        EXPECT_EQ(favorites[0]->url(), "https://shop.example/a");
        EXPECT_EQ(favorites[0]->title(), QString("Shop"));
        // For the first four cases this value comes only from the date's seconds and milliseconds.
        EXPECT_DOUBLE_EQ(favorites[0]->orderIndex(), 1700000000.25);
        EXPECT_TRUE(platform::isUUIDString(favorites[0]->uuid()));
        // The identity must be in upper case, whichever version it came from.
        EXPECT_EQ(favorites[0]->uuid(), favorites[0]->uuid().toUpper());
        const QList<History *> histories = context.fetch<History>();
        ASSERT_EQ(histories.size(), 1);
        EXPECT_EQ(histories[0]->url(), "scanned text");
        EXPECT_EQ(histories[0]->date(), date);
        EXPECT_TRUE(platform::isUUIDString(histories[0]->uuid()));
    }
}

TEST_F(RecordsTest, From1_0_0IncompleteRecordsAreDroppedAndBlankTitlesCleared)
{
    // Four favourites and three history entries. Only one of each is complete, and one favourite's
    // title is nothing but whitespace.
    writeStore(SchemaV1::schema(), [](ModelContext &context) {
        const auto &favorite = SchemaV1::Favorite::schemaMetadata();
        context.insert(favorite, {{"date", at(100)}, {"title", " keep my blanks "}, {"url", "kept"}});
        context.insert(favorite, {{"title", "no date"}, {"url", "no date"}});
        context.insert(favorite, {{"date", at(200)}, {"title", "no text"}});
        // Spaces, a tab, a newline and a non-ASCII space: the whole title is blank.
        context.insert(favorite, {{"date", at(300)}, {"title", " \t\n \u2003"}, {"url", "blank title"}});
        const auto &history = SchemaV1::History::schemaMetadata();
        context.insert(history, {{"date", at(400)}, {"url", "history kept"}});
        context.insert(history, {{"url", "history without date"}});
        context.insert(history, {{"date", at(500)}});
    });
    auto container = openCurrent();
    ModelContext context(*container);
    const QList<Favorite *> favorites = context.fetch<Favorite>();
    // "no date" and the favourite without text are gone. The later date (300) comes before 100 in
    // the fetched order.
    EXPECT_EQ(urls(favorites), (QStringList{"blank title", "kept"}));
    // A blank title becomes no title at all, not empty text.
    EXPECT_EQ(favorites[0]->title(), std::nullopt);
    // A title with text in it keeps its surrounding blanks; only an all-blank title is cleared.
    EXPECT_EQ(favorites[1]->title(), QString(" keep my blanks "));
    // Both history entries lacking a date or a text are dropped.
    EXPECT_EQ(urls(context.fetch<History>()), QStringList{"history kept"});
}

TEST_F(RecordsTest, From2_0_0EveryRecordGetsAFreshIdentity)
{
    // Two favourites and the history entry share identity 7, and the third favourite has none,
    // which 2.0.0 allows.
    writeStore(SchemaV2::schema(), [](ModelContext &context) {
        const auto &favorite = SchemaV2::Favorite::schemaMetadata();
        context.insert(favorite, {{"id", uuid(7)}, {"date", at(1)}, {"url", "a"}});
        context.insert(favorite, {{"id", uuid(7)}, {"date", at(2)}, {"url", "b"}});
        context.insert(favorite, {{"date", at(3)}, {"url", "c"}});
        context.insert(SchemaV2::History::schemaMetadata(), {{"id", uuid(7)}, {"date", at(4)}, {"url", "h"}});
    });
    auto container = openCurrent();
    ModelContext context(*container);
    QSet<QString> identities;
    for (Favorite *favorite : context.fetch<Favorite>())
        identities.insert(favorite->uuid());
    for (History *history : context.fetch<History>())
        identities.insert(history->uuid());
    // Four records and four distinct identities, so duplicates and the missing one all got new
    // ones.
    EXPECT_EQ(identities.size(), 4);
    // The old identity in the upper-case, unbraced text form the current layout uses; no record
    // may keep it.
    EXPECT_FALSE(identities.contains(uuid(7).toUuid().toString(QUuid::WithoutBraces).toUpper()));
}

TEST_F(RecordsTest, From2_1_0FavouritesTakeTheirOrderFromTheDateAndTheHistoryIsPruned)
{
    // 30 entries; in the store's order (newest first) the first 20 are h29..h10, and three of them hold favourite
    // texts. Those three go, and so do the ten after the 20th: 17 remain.
    writeStore(SchemaV2_1_0::schema(), [](ModelContext &context) {
        const auto &history = SchemaV2_1_0::History::schemaMetadata();
        for (int i = 0; i < 30; ++i) {
            // Entries 29, 25 and 15 hold the texts of the three favourites added below.
            const bool favourite = i == 29 || i == 25 || i == 15;
            // Identities 100 and up, apart from the favourites' 15, 25 and 29.
            context.insert(history, {{"id", uuid(100 + i)}, {"date", at(i)},
                                     {"url", favourite ? QString("fav%1").arg(i) : QString("h%1").arg(i)}});
        }
        const auto &favorite = SchemaV2_1_0::Favorite::schemaMetadata();
        // Each favourite's date is 1000 + i seconds and 500 ms, so its expected order is 1000 + i
        // + 0.5; for example, fav29 gives 1029.5.
        for (int i : {29, 25, 15})
            context.insert(favorite, {{"id", uuid(i)}, {"date", at(1000 + i, 500)}, {"url", QString("fav%1").arg(i)}});
    });
    auto container = openCurrent();
    ModelContext context(*container);
    QStringList expected;
    // Starts at 28 because fav29, the newest, goes. Skipping 25 and 15 leaves out the other two
    // favourite texts.
    for (int i = 28; i >= 10; --i)
        if (i != 25 && i != 15)
            expected << QString("h%1").arg(i);
    EXPECT_EQ(urls(context.fetch<History>()), expected);
    EXPECT_EQ(expected.size(), 17);
    // mid(3) strips "fav" to recover i from the text.
    for (Favorite *favorite : context.fetch<Favorite>())
        EXPECT_DOUBLE_EQ(favorite->orderIndex(), 1000 + favorite->url().mid(3).toInt() + 0.5);
}

TEST_F(RecordsTest, TheStepInto2_2_0FillsTheTextIdentityFromTheOldIdentity)
{
    // Both identities are given in lower case. The expectations below hold the same digits in
    // upper case, so the filled text identity is also upper-cased.
    const QUuid favouriteID = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    const QUuid historyID = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000abcd"));
    writeStore(SchemaV2_1_1::schema(), [&](ModelContext &context) {
        context.insert(SchemaV2_1_1::Favorite::schemaMetadata(),
                       {{"id", QVariant::fromValue(favouriteID)}, {"orderIndex", 1.0}, {"url", "f"}});
        context.insert(SchemaV2_1_1::History::schemaMetadata(),
                       {{"id", QVariant::fromValue(historyID)}, {"date", at(1)}, {"url", "h"}});
    });
    auto container = openCurrent();
    ModelContext context(*container);
    EXPECT_EQ(context.fetch<Favorite>()[0]->uuid(), "6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(context.fetch<History>()[0]->uuid(), "00000000-0000-4000-8000-00000000ABCD");
}

TEST_F(RecordsTest, A2_2_0RecordWithoutTextIdentityArrivesWithTheDeclaredDefault)
{
    writeStore(SchemaV2_2_0::schema(), [&](ModelContext &context) {
        // Only the old identity is set. Unlike the step into 2.2.0, the step out of it is expected
        // not to fill the text identity from it.
        context.insert(SchemaV2_2_0::History::schemaMetadata(), {{"id", uuid(1)}, {"date", at(1)}, {"url", "h"}});
    });
    auto container = openCurrent();
    // The empty text is the current layout's declared default for the identity, as
    // DeclaredDefaults in RecordsTest.cpp shows.
    EXPECT_EQ(ModelContext(*container).fetch<History>()[0]->uuid(), "");
}

TEST_F(RecordsTest, AFailingStageLeavesTheFileAsItWasAndTheCounterCounts)
{
    writeStore(SchemaV1::schema(), [](ModelContext &context) {
        context.insert(SchemaV1::Favorite::schemaMetadata(), {{"date", at(1)}, {"url", "complete"}});
        // The 1.0.0 stage is expected to delete this favourite because it has no date.
        context.insert(SchemaV1::Favorite::schemaMetadata(), {{"url", "incomplete"}});
    });
    // The disk refuses the deletion of the incomplete favourite, so the first step's save fails.
    executeRaw("CREATE TRIGGER refuse BEFORE DELETE ON Favorite BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");

    // The failure comes back in the result, not as an exception: no container and the message that
    // RAISE gave.
    const DataModel::StoreOpening opening = DataModel::openStore(sandbox.appGroup());
    EXPECT_EQ(opening.container, nullptr);
    EXPECT_EQ(opening.failure, "disk I/O error");
    // This one failed opening leaves the crash counter at 1.
    EXPECT_EQ(platform::UserDefaults::standard().integer(DataModel::crashCountKey), 1);

    // The 1.0.0 schema with no plan, so this open migrates nothing and shows the file as the
    // failed stage left it.
    ModelContainer old(SchemaV1::schema(), std::nullopt, DataModel::configuration(storePath()));
    ModelContext context(old);
    QStringList texts;
    for (SchemaV1::Favorite *favorite : context.fetch<SchemaV1::Favorite>())
        texts << favorite->url().value_or("<none>");
    EXPECT_EQ(texts, (QStringList{"incomplete", "complete"}));
}

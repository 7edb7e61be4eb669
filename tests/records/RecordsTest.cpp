/*
 * Checks the schema declarations and the current record types. It covers each version's layout
 * text and which attributes declare defaults, the migration plan's list of versions, the current
 * defaults, what constructors and setters keep and signal, identity by stored record, and values
 * read back after the store is reopened.
 */
#include "RecordsFixture.h"

#include "records/schema/SchemaV1.h"
#include "records/schema/SchemaV2.h"
#include "records/schema/SchemaV2_0_1.h"
#include "records/schema/SchemaV2_1_0.h"
#include "records/schema/SchemaV2_1_1.h"
#include "records/schema/SchemaV2_2_0.h"

#include <QSignalSpy>

using namespace records;

using namespace platform::store;

TEST(Schemas, EveryVersionHoldsFavoriteAndHistoryWithItsFields)
{
    struct Expected {
        Schema schema;
        Version version;
        QString favorite;
        QString history;
    };
    // One row per version, oldest first, with the layout text of the favourite and history entity
    // in attribute order.
    const std::vector<Expected> table{
        {SchemaV1::schema(), {1, 0, 0}, "Favorite(date:date?,title:string?,url:string?)",
         "History(date:date?,title:string?,url:string?)"},
        {SchemaV2::schema(), {2, 0, 0}, "Favorite(id:uuid?,date:date,title:string?,url:string)",
         "History(id:uuid?,date:date,url:string)"},
        {SchemaV2_0_1::schema(), {2, 0, 1}, "Favorite(id:uuid,date:date,title:string?,url:string)",
         "History(id:uuid,date:date,url:string)"},
        {SchemaV2_1_0::schema(), {2, 1, 0}, "Favorite(id:uuid,date:date,orderIndex:real?,title:string?,url:string)",
         "History(id:uuid,date:date,url:string)"},
        {SchemaV2_1_1::schema(), {2, 1, 1}, "Favorite(id:uuid,orderIndex:real,title:string?,url:string)",
         "History(id:uuid,date:date,url:string)"},
        {SchemaV2_2_0::schema(), {2, 2, 0},
         "Favorite(id:uuid,uuid:string?,orderIndex:real,title:string?,url:string)",
         "History(id:uuid,uuid:string?,date:date,url:string)"},
        {SchemaV2_2_1::schema(), {2, 2, 1}, "Favorite(uuid:string,orderIndex:real,title:string?,url:string)",
         "History(uuid:string,date:date,url:string)"},
    };
    // Each row is checked separately, and a mismatch names its version through the trace.
    for (const Expected &expected : table) {
        SCOPED_TRACE(expected.version.text().toStdString());
        EXPECT_EQ(expected.schema.version, expected.version);
        ASSERT_EQ(expected.schema.entities.size(), 2u);
        EXPECT_EQ(expected.schema.entities[0]->layout(), expected.favorite);
        EXPECT_EQ(expected.schema.entities[1]->layout(), expected.history);
        // Declared defaults appear only in the current version.
        const bool current = expected.version == Version{2, 2, 1};
        for (const EntityDescription *entity : expected.schema.entities)
            for (const Attribute &attribute : entity->attributes)
                EXPECT_EQ(attribute.hasDefault(), current && attribute.name != "title") << attribute.name.toStdString();
    }
    // The plan must list exactly these versions in this order, oldest first.
    EXPECT_EQ(DataMigrationPlan::schemas().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(DataMigrationPlan::schemas()[i].version, table[i].version);
    // The program's schema has no version of its own; its layout is that of 2.2.1.
    EXPECT_EQ(DataModel::schema().layout(), SchemaV2_2_1::schema().layout());
}

TEST_F(RecordsTest, DeclaredDefaultsOfTheCurrentRecords)
{
    // Indices follow the 2.2.1 layout: 0 the identity, 1 orderIndex, 3 the text. The title at 2
    // has no default to check.
    const auto &favorite = Favorite::schemaMetadata();
    EXPECT_EQ(favorite.attributes[0].defaultValue(), QVariant(QString()));
    EXPECT_EQ(favorite.attributes[1].defaultValue(), QVariant(0.0));
    EXPECT_EQ(favorite.attributes[3].defaultValue(), QVariant(QString()));
    // The date's default is the time at which it is taken.
    const auto &history = History::schemaMetadata();
    // The date's default is read twice: advancing the sandbox clock 5 s moves it by 5 s, so it is
    // taken at each call.
    const QDateTime first = history.attributes[1].defaultValue().toDateTime();
    EXPECT_EQ(first, sandbox.clock().now());
    sandbox.clock().advance(5);
    EXPECT_EQ(history.attributes[1].defaultValue().toDateTime(), first.addSecs(5));
}

TEST_F(RecordsTest, NewRecordsHoldTheirArgumentsAndAnAbsentTitleIsNotEmptyText)
{
    const QDateTime date(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    History history("U1", date, "https://a.example");
    EXPECT_EQ(history.uuid(), "U1");
    EXPECT_EQ(history.date(), date);
    EXPECT_EQ(history.url(), "https://a.example");

    // No title and an empty title are different values. The second is checked on titled below.
    Favorite untitled("U2", 12.5, std::nullopt, "text");
    EXPECT_EQ(untitled.title(), std::nullopt);
    EXPECT_FALSE(untitled.titleValue().isValid());
    EXPECT_EQ(untitled.orderIndex(), 12.5);
    Favorite titled("U3", 1, QString(""), "text");
    EXPECT_EQ(titled.title(), QString(""));

    QSignalSpy urlChanges(&untitled, &Favorite::urlChanged);
    QSignalSpy titleChanges(&untitled, &Favorite::titleChanged);
    // Both values are unchanged, yet each setter is expected to signal once.
    untitled.setUrl("text");
    untitled.setTitle(std::nullopt);
    EXPECT_EQ(urlChanges.count(), 1);
    EXPECT_EQ(titleChanges.count(), 1);
}

TEST_F(RecordsTest, RecordsAreIdentifiedByTheStoredRecordNotByTheirValues)
{
    auto container = openCurrent();
    ModelContext context(*container);
    // Two favourites with equal values, the text identity included.
    auto *first = new Favorite("SAME", 1, QString("t"), "https://same.example");
    auto *second = new Favorite("SAME", 1, QString("t"), "https://same.example");
    context.insert(first);
    context.insert(second);
    auto *entry = newHistory("https://same.example");
    context.insert(entry);
    context.save();
    // Each inserted record still gets its own stored identity after the save.
    EXPECT_NE(first->id(), second->id());

    // A history entry and a favourite with the same text are independent.
    context.deleteModel(entry);
    context.save();
    EXPECT_EQ(context.fetch<Favorite>().size(), 2);
    EXPECT_TRUE(context.fetch<History>().isEmpty());
}

TEST_F(RecordsTest, StoredRecordsReadBackWithTheirStoredValuesNotTheDefaults)
{
    const QDateTime date(QDate(2020, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    {
        auto container = openCurrent();
        ModelContext context(*container);
        context.insert(new History("H", date, "https://h.example"));
        context.insert(new Favorite("F", 42.25, std::nullopt, "plain text"));
        context.save();
    }
    // An hour passes before reopening, so a default read in place of the stored date would not
    // match it.
    sandbox.clock().advance(3600);
    auto container = openCurrent();
    ModelContext context(*container);
    const QList<History *> histories = context.fetch<History>();
    ASSERT_EQ(histories.size(), 1);
    EXPECT_EQ(histories[0]->date(), date);
    EXPECT_EQ(histories[0]->uuid(), "H");
    const QList<Favorite *> favorites = context.fetch<Favorite>();
    ASSERT_EQ(favorites.size(), 1);
    EXPECT_EQ(favorites[0]->orderIndex(), 42.25);
    // A stored absent title reads back absent, not as empty text.
    EXPECT_EQ(favorites[0]->title(), std::nullopt);
}

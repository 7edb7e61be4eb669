/*
 * Checks that a Query over a context lists Note records as rows sorted by the given field, and
 * that it keeps up with inserts, edits, deletions and other contexts' saves once the clock's
 * pending work runs. It also checks that the query empties when its context is destroyed.
 */
#include "StoreFixture.h"

#include "platform/store/Query.h"

#include <QSignalSpy>

using namespace platform::store;
using testrecords::Note;

namespace {
// Reads the first field of each row, which for Note is its text, in row order.
QStringList rows(const Query &query)
{
    QStringList result;
    for (int row = 0; row < query.rowCount(); ++row)
        result << query.data(query.index(row), Query::FirstFieldRole).toString();
    return result;
}
} // namespace

TEST_F(StoreTest, AQueryFollowsItsContextAndEverySaveOfTheProcess)
{
    auto container = open();
    ModelContext *main = container->mainContext();
    Query query(main, Note::schemaMetadata(), {{"rank", SortOrder::reverse}});
    EXPECT_EQ(query.count(), 0);
    EXPECT_EQ(query.roleNames().value(Query::RecordRole), "record");

    auto *low = new Note("low", 1);
    auto *high = new Note("high", 2);
    main->insert(low);
    main->insert(high);
    // Changes in the main context reach the query only after the pending turn runs.
    sandbox.clock().runPending();
    EXPECT_EQ(rows(query), (QStringList{"high", "low"}));
    EXPECT_EQ(query.get(0), high);

    // Swapping the order moves rows instead of resetting the list.
    QSignalSpy moved(&query, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&query, &QAbstractItemModel::modelReset);
    low->setRank(3);
    sandbox.clock().runPending();
    EXPECT_EQ(rows(query), (QStringList{"low", "high"}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // A save of another context (another thread, another part of the program) reaches the list too.
    ModelContext other(*container);
    other.insert(new Note("elsewhere", 2.5));
    other.save();
    sandbox.clock().runPending();
    // Sorted by rank in reverse: low at 3, elsewhere at 2.5, high at 2.
    EXPECT_EQ(rows(query), (QStringList{"low", "elsewhere", "high"}));

    QSignalSpy removed(&query, &QAbstractItemModel::rowsRemoved);
    main->deleteModel(high);
    sandbox.clock().runPending();
    EXPECT_EQ(rows(query), (QStringList{"low", "elsewhere"}));
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(StoreTest, AQueryEmptiesWhenItsContextGoes)
{
    auto context = std::make_unique<ModelContext>(*open());
    context->insert(new Note("x"));
    Query query(context.get(), Note::schemaMetadata());
    // The unsaved insert already counts, so the query reads the context and not only the file.
    EXPECT_EQ(query.count(), 1);
    context.reset();
    EXPECT_EQ(query.count(), 0);
    query.refresh();
    // An index past the end yields a null record.
    EXPECT_EQ(query.get(0), nullptr);
}

/*
 * Checks the reorderable favourites list: a long press lifts a row, the drag's vertical offset
 * picks a target slot, and the lifted favourite swaps places with the one there. Each slot is 88
 * high, and the target is the slot that holds the lifted row's centre, kept between the first and
 * last slot. Swaps rewrite the order indexes, which are saved after a turn. Releasing the gesture
 * starts a glide of the floating copy into its slot. Only when that animation ends are the lifted
 * row and the floating copy cleared and scrolling allowed again.
 */
#include "FavoritesFixture.h"

#include "screens/favorites/FavoriteList18.h"

using namespace records;

using favorites_tests::FavoritesFixture;
using screens::FavoriteList18;

namespace {

// Rows 70 high, 18 apart: slot k starts at k * 88.
constexpr double rowHeight = 70;
constexpr double slot = rowHeight + 18;

class FavoriteList18Test : public FavoritesFixture {
protected:
    // The reorderable list that belongs to the fixture's view; makeView must have run first.
    FavoriteList18 &list() { return *view->list18(); }

    // The long press on the row at a position, as the row measured itself.
    void lift(int position)
    {
        FavoriteList18 &l = list();
        screens::FavoriteCellView *cell = l.cells().at(position);
        cell->observeFrame(position * slot, rowHeight);
        cell->pressBegan(0, 0);
        sandbox.clock().advance(0.5);
    }
    // Order indexes in the query's result order, which is the order the list shows.
    std::vector<double> orderIndexes()
    {
        std::vector<double> values;
        for (const Favorite *favorite : favoritesQuery->resultsAs<Favorite>())
            values.push_back(favorite->orderIndex());
        return values;
    }
};

TEST_F(FavoriteList18Test, TargetSlotOfTheLiftedRowsCentre)
{
    addFavorites(4);
    makeView();
    lift(0);
    struct Case {
        double top;
        int target;
    };
    // The centre is top + 35. A top of 52.99 puts the centre at 87.99, still slot 0, while 53 puts
    // it at 88, the start of slot 1. A top of 3 * 88 + 10 = 274 gives a centre of 309, slot 3.
    // Tops past either end stay at slot 0 or slot 3.
    const Case cases[] = {
        {0, 0},
        {-500, 0},                   // above the first slot
        {slot - rowHeight * 0.5 - 0.01, 0},
        {slot - rowHeight * 0.5, 1}, // the centre reaches the second slot
        {2 * slot, 2},
        {3 * slot + 10, 3},
        {5000, 3},                   // below the last slot
    };
    for (const Case &c : cases)
        EXPECT_EQ(list().targetIndex(c.top), c.target) << c.top;
}

TEST_F(FavoriteList18Test, DraggingDownExchangesPlacesSlotBySlot)
{
    addFavorites(4);
    makeView();
    lift(0);
    EXPECT_TRUE(scrollDisabled.get());
    Favorite *lifted = list().draggingItem();
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->url(), QStringLiteral("f0"));
    ASSERT_NE(list().floatingCell(), nullptr);
    EXPECT_EQ(list().floatingCell()->url(), QStringLiteral("f0"));

    list().setIsGestureActive(true);
    // A vertical offset of 52 puts the centre at 87, still inside slot 0; the horizontal 3 plays
    // no part in the target.
    list().handleDragChange(3, rowHeight * 0.5 + 18 - 1);
    EXPECT_EQ(listedUrls(), (QStringList{"f0", "f1", "f2", "f3"}));
    // At 53 the centre reaches 88, so f0 and f1 trade places and their order indexes are rewritten
    // to match the new order.
    list().handleDragChange(3, rowHeight * 0.5 + 18);
    EXPECT_EQ(listedUrls(), (QStringList{"f1", "f0", "f2", "f3"}));
    EXPECT_EQ(orderIndexes(), (std::vector<double>{100, 99, 98, 97}));
    // The difference is the gesture's whole offset so far, not a sum of the changes.
    EXPECT_EQ(list().dragDifference(), QSizeF(3, rowHeight * 0.5 + 18));
    // Still in that slot: nothing more changes.
    list().handleDragChange(0, slot);
    EXPECT_EQ(listedUrls(), (QStringList{"f1", "f0", "f2", "f3"}));

    turn();
    EXPECT_EQ(storedUrls(), (QStringList{"f1", "f0", "f2", "f3"}));
    // After the turn the swap is in the store and nothing is left unsaved.
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(FavoriteList18Test, SkipOverSeveralSlotsSwapsOnlyTwo)
{
    addFavorites(5);
    makeView();
    lift(0);
    list().setIsGestureActive(true);
    // An offset of 264 puts the centre at 299, slot 3. Only f0 and f3 trade places; f1 and f2 stay
    // where they are.
    list().handleDragChange(0, 3 * slot);
    EXPECT_EQ(listedUrls(), (QStringList{"f3", "f1", "f2", "f0", "f4"}));
    // Back up past everything to the first slot.
    list().handleDragChange(0, -4 * slot);
    EXPECT_EQ(listedUrls(), (QStringList{"f0", "f1", "f2", "f3", "f4"}));
}

TEST_F(FavoriteList18Test, DragWithoutLiftedRowOrWithOneFavoriteChangesNothing)
{
    addFavorites(3);
    makeView();
    list().setIsGestureActive(true);
    list().handleDragChange(0, 2 * slot);
    // With no lifted row the offset is still recorded, but nothing is reordered, animated or
    // saved, and scrolling stays enabled.
    EXPECT_EQ(list().dragDifference(), QSizeF(0, 2 * slot));
    list().setIsGestureActive(false);
    EXPECT_FALSE(list().runningMoveAnimation());
    EXPECT_EQ(listedUrls(), (QStringList{"f0", "f1", "f2"}));
    EXPECT_FALSE(scrollDisabled.get());
    turn();
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(FavoriteList18Test, SingleFavoriteAlwaysTargetsItself)
{
    addFavorites(1);
    makeView();
    lift(0);
    list().setIsGestureActive(true);
    // With one row the only slot is 0, whatever the offset, and no order index changes.
    for (double dy : {-300.0, 0.0, slot, 10 * slot}) {
        list().handleDragChange(0, dy);
        EXPECT_EQ(list().targetIndex(dy), 0);
    }
    EXPECT_EQ(orderIndexes(), (std::vector<double>{100}));
}

TEST_F(FavoriteList18Test, DropGlidesIntoTheSlotThenReleasesTheRowAndTheScroll)
{
    addFavorites(4);
    makeView();
    lift(1);
    list().setIsGestureActive(true);
    // Lifted from slot 1 (top 88), an offset of 88 puts the top at 176 and the centre at 211, slot
    // 2, so f1 swaps with f2.
    list().handleDragChange(5, slot);
    EXPECT_EQ(listedUrls(), (QStringList{"f0", "f2", "f1", "f3"}));

    list().setIsGestureActive(false);
    EXPECT_TRUE(list().runningMoveAnimation());
    // The copy glides to the top of slot 2, measured from where the row was lifted.
    EXPECT_EQ(list().dragDifference(), QSizeF(0, 2 * slot - slot));
    EXPECT_TRUE(scrollDisabled.get());

    // The glide runs for exactly the default duration; only when it ends are the lifted row, the
    // copy and the offset cleared and scrolling enabled.
    sandbox.clock().advance(FavoriteList18::defaultAnimationDurationValue - 0.01);
    EXPECT_TRUE(list().runningMoveAnimation());
    sandbox.clock().advance(0.01);
    EXPECT_FALSE(list().runningMoveAnimation());
    EXPECT_EQ(list().draggingItem(), nullptr);
    EXPECT_EQ(list().floatingCell(), nullptr);
    EXPECT_EQ(list().dragDifference(), QSizeF(0, 0));
    EXPECT_FALSE(scrollDisabled.get());
}

TEST_F(FavoriteList18Test, LongPressReleasedWithoutDragStaysLiftedUntilTheNextDragEnds)
{
    addFavorites(3);
    makeView();
    lift(2);
    EXPECT_NE(list().draggingItem(), nullptr);
    // Time alone does not drop a lifted row; it waits for a drag to end.
    sandbox.clock().advance(5);
    EXPECT_NE(list().draggingItem(), nullptr);

    list().setIsGestureActive(true);
    // From top 176, an offset of -88 gives a top of 88 and a centre of 123, slot 1, so f2 and f1
    // trade places.
    list().handleDragChange(0, -slot);
    list().setIsGestureActive(false);
    sandbox.clock().advance(FavoriteList18::defaultAnimationDurationValue);
    EXPECT_EQ(list().draggingItem(), nullptr);
    EXPECT_EQ(listedUrls(), (QStringList{"f0", "f2", "f1"}));
}

} // namespace

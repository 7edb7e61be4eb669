/*
 * Tests the sheet shown for a shared text. ActionContentView stores the text as a History entry,
 * opens a detail screen for it, and moves that entry between history and favourites. Each test
 * builds a view through share, whose callbacks record closes and opened links in fixture fields.
 * It then drives the view with showDetailOnAppear, toggleFavorite, updateURL and
 * setIsShowingSheet, and checks the store, the console lines, analytics, widget reloads and watch
 * deliveries. The sandbox clock decides when deferred work runs, so steps that depend on it call
 * advance or runPending.
 */
#include "ExtensionFixture.h"

#include "extension/ActionContentView.h"
#include "platform/ui/Haptics.h"
#include "screens/detail/QRDetailViewObject.h"

#include "support/HeldWriteLock.h"

using namespace records;

using extension::ActionContentView;
using namespace extension_tests;

namespace {

class ActionContentViewTest : public ExtensionTest {
protected:
    // The close callback counts into closes and the open callback records the URL and reports
    // success, so tests can see both effects without a real host.
    std::unique_ptr<ActionContentView> share(const QString &text)
    {
        return std::make_unique<ActionContentView>(
            text, [this] { ++closes; },
            [this](const platform::URL &url) {
                opened << url.absoluteString();
                return true;
            },
            &environment);
    }

    // Returns only the console lines written after an earlier count, so each check sees one step's
    // output.
    QStringList linesSince(qsizetype before) const { return sandbox.consoleLines().mid(before); }

    platform::Environment environment;
    int closes = 0;
    QStringList opened;
};

TEST_F(ActionContentViewTest, ASharedTextIsStoredAtTheTopOfTheHistoryOnceAndCounted)
{
    storeHistory("https://orvanek.example/menu");
    storeHistory("other");
    // Sixty seconds on, the shared entry is newer than both stored ones; the expected list then
    // holds the link once, above "other".
    sandbox.clock().advance(60);
    auto view = share("https://orvanek.example/menu");
    EXPECT_EQ(savedURLs<History>(), (QStringList{"https://orvanek.example/menu", "other"}));
    // Sharing sends exactly one analytics event, Import.shareSheet, with no parameters and no
    // float value.
    EXPECT_EQ(analytics->names(), std::vector<QString>{"Import.shareSheet"});
    EXPECT_TRUE(analytics->sent[0].parameters.empty());
    EXPECT_FALSE(analytics->sent[0].floatValue);

    view->showDetailOnAppear();
    EXPECT_TRUE(view->isShowingSheet());
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_FALSE(view->detailView()->isFavorite());
    EXPECT_FALSE(view->detailView()->offersLiveActivity());
    // The detail screen shows the entry the view has just stored.
    EXPECT_EQ(view->detailView()->viewObject()->id(), view->newQRCode()->uuid());
    EXPECT_FALSE(view->detailView()->viewObject()->hasTitle());
    EXPECT_EQ(view->correspondedFavorite(), nullptr);

    // The detail screen's open-link action goes to the loader's.
    view->detailView()->openLinkAction();
    // The open action is deferred, so the link reaches the callback only after the clock runs its
    // pending work.
    sandbox.clock().runPending();
    EXPECT_EQ(opened, QStringList{"https://orvanek.example/menu"});

    // Closed without any action: the request ends, the entry stays.
    view->setIsShowingSheet(false);
    // Closing the sheet calls the close callback once and triggers no widget reload.
    EXPECT_EQ(closes, 1);
    sandbox.clock().runPending();
    EXPECT_EQ(savedURLs<History>().first(), "https://orvanek.example/menu");
    EXPECT_EQ(platform::WidgetCenter::shared().reloadCount(), 0);
}

// Another program holds the store past the bound: the sheet shows the code, then says it was not saved, with the
// error haptic; nothing of it is stored once the store is free.
TEST_F(ActionContentViewTest, ACodeTheStoreRefusesPastTheBoundIsToldOnTheSheetAndNeverStored)
{
    // The busy-store wait is bounded to 1 for this scope; the clock's advance of 2 below passes
    // that bound.
    testing_support::ScopedEnv bound("VELLUMO_BUSY_STORE_WAIT", "1");
    auto haptics = std::make_shared<platform::HapticsRecorder>();
    // setShared returns the haptics it replaces, which are restored at the end so later tests get
    // them back.
    const std::shared_ptr<platform::Haptics> previousHaptics = platform::Haptics::setShared(haptics);
    // The write lock is taken on the store's file from outside the view, standing in for another
    // program.
    testing_support::HeldWriteLock lock(sandbox.appGroup() + "/Tessaly.sqlite");
    ASSERT_TRUE(lock.held());
    auto view = share("https://orvanek.example/refused");
    view->showDetailOnAppear();
    ASSERT_NE(view->detailView(), nullptr);
    screens::QRDetailViewObject *shown = view->detailView()->viewObject();
    EXPECT_EQ(shown->url(), "https://orvanek.example/refused");
    int told = 0;
    // told adds one only on changes that leave the flag true, so it counts how often the sheet
    // says "not saved".
    QObject::connect(shown, &screens::QRDetailViewObject::isPresentedNotSavedResultChanged, shown,
                     [&told, shown] { told += shown->isPresentedNotSavedResult(); });

    sandbox.clock().advance(2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(haptics->count(platform::Haptics::Feedback::Error), 1);
    lock.release();
    view->setIsShowingSheet(false);
    // The lock is released and the sheet closed before this advance, so a late write would show in
    // the check below.
    sandbox.clock().advance(2);
    EXPECT_TRUE(savedURLs<History>().isEmpty());
    platform::Haptics::setShared(previousHaptics);
}

TEST_F(ActionContentViewTest, ATextThatIsAFavouriteLeavesTheHistoryAndShowsAsFavourite)
{
    // The same link is stored at order 1 with a title and at order 5, and a copy differing only in
    // case at order 3; only the first two are reported below, so matching takes the exact text.
    Favorite *lower = storeFavorite("https://orvanek.example/door", 1, QString("Door"));
    storeFavorite("https://orvanek.example/door", 5);
    storeFavorite("https://orvanek.example/DOOR", 3);
    auto view = share("https://orvanek.example/door");
    const qsizetype before = sandbox.consoleLines().size();
    view->showDetailOnAppear();

    // Both favourites are reported; the one lower in the list is taken.
    ASSERT_EQ(linesSince(before).size(), 3);
    EXPECT_TRUE(linesSince(before)[0].startsWith("Found corresponded favorite: "));
    EXPECT_EQ(linesSince(before)[1], "Found corresponded favorite: " + lower->uuid());
    EXPECT_EQ(linesSince(before)[2], "Should delete");
    EXPECT_EQ(view->correspondedFavorite(), lower);
    EXPECT_TRUE(view->detailView()->isFavorite());
    EXPECT_EQ(view->detailView()->favoriteRowText(), "Remove from Favorites");
    EXPECT_FALSE(view->detailView()->viewObject()->hasTitle());

    // The deletion waits for the next save of the main context.
    EXPECT_EQ(savedURLs<History>(), QStringList{"https://orvanek.example/door"});
    // The History entry is still saved but marked for deletion in the main context.
    EXPECT_TRUE(main().hasChanges());
    main().save();
    EXPECT_TRUE(savedURLs<History>().isEmpty());
}

TEST_F(ActionContentViewTest, FavouriteWithATitleThenUnfavouriteInTheSameSheet)
{
    // With a paired watch, each favourite change is delivered to it and counted in delivered.
    watch->paired = true;
    storeFavorite("older favourite", 100);
    auto view = share("https://orvanek.example/visitors");
    view->showDetailOnAppear();
    const QString entryUUID = view->newQRCode()->uuid();
    const qsizetype before = sandbox.consoleLines().size();
    // Five seconds on, the favourite's orderIndex can be checked against the current time.
    sandbox.clock().advance(5);

    view->toggleFavorite(true, QString("Visitors"));
    platform::store::ModelContext fresh(DataModel::shared().modelContainer());
    const QList<Favorite *> favorites =
        fresh.fetch<Favorite>({{"orderIndex", platform::store::SortOrder::reverse}});
    ASSERT_EQ(favorites.size(), 2);
    // The entry's uuid as it leaves, then the look-up that follows the store.
    EXPECT_EQ(linesSince(before), (QStringList{entryUUID, "Found corresponded favorite: " + favorites[0]->uuid()}));
    EXPECT_EQ(favorites[0]->url(), "https://orvanek.example/visitors");
    EXPECT_EQ(favorites[0]->title(), QString("Visitors"));
    // orderIndex is the current time in seconds since the epoch, kept as a double with the
    // milliseconds as its fraction.
    EXPECT_DOUBLE_EQ(favorites[0]->orderIndex(), platform::WallClock::now().toMSecsSinceEpoch() / 1000.0);
    EXPECT_TRUE(savedURLs<History>().isEmpty());
    EXPECT_EQ(platform::WidgetCenter::shared().reloadCount(), 1);
    ASSERT_EQ(watch->delivered.size(), 1u);
    EXPECT_TRUE(watch->delivered[0].value("json").toByteArray().contains("Visitors"));
    ASSERT_NE(view->correspondedFavorite(), nullptr);
    EXPECT_TRUE(view->detailView()->isFavorite());

    // Again with another title: the same favourite is renamed.
    view->toggleFavorite(true, std::nullopt);
    EXPECT_EQ(view->correspondedFavorite()->title(), std::nullopt);
    EXPECT_EQ(savedURLs<Favorite>().size(), 2);

    sandbox.clock().advance(5);
    // Unfavouriting removes only the new favourite and puts the link back into history as a new
    // entry, with a new uuid and dated now.
    view->toggleFavorite(false, std::nullopt);
    EXPECT_EQ(savedURLs<Favorite>(), QStringList{"older favourite"});
    EXPECT_EQ(savedURLs<History>(), QStringList{"https://orvanek.example/visitors"});
    EXPECT_NE(view->newQRCode()->uuid(), entryUUID);
    EXPECT_EQ(view->newQRCode()->date(), platform::WallClock::now());
    EXPECT_EQ(view->correspondedFavorite(), nullptr);
    EXPECT_FALSE(view->detailView()->isFavorite());
    EXPECT_EQ(platform::WidgetCenter::shared().reloadCount(), 3);
    EXPECT_EQ(watch->delivered.size(), 3u);

    // Off again when it is no favourite: only the refresh.
    view->toggleFavorite(false, std::nullopt);
    EXPECT_EQ(savedURLs<History>(), QStringList{"https://orvanek.example/visitors"});
}

TEST_F(ActionContentViewTest, ReplacingTheTextByItsLinkDropsTheOtherEntryHoldingIt)
{
    storeHistory("https://orvanek.example/lunch");
    storeHistory("unrelated");
    // The shared text holds the link among other words; updateURL then replaces it with the link
    // alone.
    auto view = share("Lunch today: https://orvanek.example/lunch (ask at the bar)");
    view->showDetailOnAppear();
    view->updateURL("https://orvanek.example/lunch");
    EXPECT_EQ(view->newQRCode()->url(), "https://orvanek.example/lunch");
    const QStringList saved = savedURLs<History>();
    // The earlier stored entry with the same link is dropped, so the link appears once, and the
    // unrelated entry stays.
    EXPECT_EQ(saved.count("https://orvanek.example/lunch"), 1);
    EXPECT_TRUE(saved.contains("unrelated"));
    platform::store::ModelContext fresh(DataModel::shared().modelContainer());
    QStringList uuids;
    for (History *entry : fresh.fetch<History>())
        uuids << entry->uuid();
    // The entry left in the store is the view's own, not the earlier one.
    EXPECT_TRUE(uuids.contains(view->newQRCode()->uuid()));
}

} // namespace

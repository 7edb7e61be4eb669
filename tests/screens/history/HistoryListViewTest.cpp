/*
 * Exercises the history list screen through HistoryFixture: records are stored first, a view is
 * built with makeView, and the list's actions are called while the sandbox clock is stepped so
 * that deferred work runs at known moments. That work includes opening the detail sheet, automatic
 * saves and review requests. Assertions compare the view's own state (selection, matching
 * favourite, sheet, detail view) with what the fixture reports as saved, listed, sent to analytics
 * or written to the console. Every test builds its view after storing records, so the view starts
 * from those records.
 */
#include "HistoryFixture.h"

#include "screens/detail/QRDetailViewObject.h"

using namespace records;

using history_tests::HistoryFixture;
using screens::HistoryListView;

namespace {

// Adds nothing to HistoryFixture; it exists so each test gets a fresh fixture under this suite
// name.
class HistoryListViewTest : public HistoryFixture {};

// A code handed in through newQRCode is taken by the list at once, but its detail sheet waits for
// the clock's pending work.
TEST_F(HistoryListViewTest, NewCodeIsStoredSelectedAndOpensOnTheNextTurn)
{
    storeHistory(QStringLiteral("https://orvanek.example/menu"), 1);
    storeFavorite(QStringLiteral("https://t.me/orvanek"));
    HistoryListView &list = makeView();
    EXPECT_EQ(list.histories()->count(), 1);

    // Dated 600 seconds after the stored entry, so it becomes the newest and is listed first.
    auto *code = new History(platform::makeUUIDString(), start.addSecs(600), QStringLiteral("https://t.me/orvanek"));
    newQRCode.set(code);
    // The list takes the value out of the channel as soon as it is set, leaving it empty.
    EXPECT_EQ(newQRCode.get(), nullptr);
    EXPECT_EQ(list.selectedHistory(), code);
    // The stored favourite has the same text, so the new code is matched to it.
    ASSERT_NE(list.correspondedFavorite(), nullptr);
    EXPECT_FALSE(list.isPresentedDetailSheet());
    // Two texts: the entry stored before the view was made plus the new code.
    EXPECT_EQ(savedHistoryTexts().size(), 2); // add-history saves at once

    // Running the pending tasks is what presents the sheet that was deferred when the code
    // arrived.
    sandbox.clock().runPending();
    EXPECT_TRUE(list.isPresentedDetailSheet());
    ASSERT_NE(list.detailView(), nullptr);
    EXPECT_EQ(list.detailView()->viewObject()->url(), QStringLiteral("https://t.me/orvanek"));
    EXPECT_EQ(list.detailView()->viewObject()->id(), code->uuid());
    EXPECT_TRUE(list.detailView()->isFavorite());
    // Newest first: the new code (600 s) comes before the menu entry (1 s).
    EXPECT_EQ(listedTexts(), (QStringList{"https://t.me/orvanek", "https://orvanek.example/menu"}));
}

// The first selection in a view opens the sheet at once; once a sheet has been shown, the next
// selection is delayed by 0.1 seconds.
TEST_F(HistoryListViewTest, FirstSelectionOpensAtOnceLaterOnesAfterATenthOfASecond)
{
    History *older = storeHistory(QStringLiteral("first"), 1);
    History *newer = storeHistory(QStringLiteral("second"), 2);
    storeFavorite(QStringLiteral("second"), QStringLiteral("one"));
    Favorite *last = storeFavorite(QStringLiteral("second"), QStringLiteral("two"));
    HistoryListView &list = makeView();

    list.selectHistory(older);
    EXPECT_TRUE(list.isPresentedDetailSheet());
    // The older entry's text has no favourite, so no match is found.
    EXPECT_EQ(list.correspondedFavorite(), nullptr);
    list.setIsPresentedDetailSheet(false); // the user closes the sheet

    list.selectHistory(newer);
    EXPECT_EQ(list.selectedHistory(), newer);
    EXPECT_FALSE(list.isPresentedDetailSheet());
    // At 0.09 s the delayed presentation has not fired yet.
    sandbox.clock().advance(0.09);
    EXPECT_FALSE(list.isPresentedDetailSheet());
    // The two steps add up to 0.1 s, which is when the sheet opens.
    sandbox.clock().advance(0.01);
    EXPECT_TRUE(list.isPresentedDetailSheet());
    // Of two favourites with the text, the last in query order counts.
    EXPECT_EQ(list.correspondedFavorite(), list.favorites()->resultsAs<Favorite>().last());
    // Kept only to show which favourite is meant; the check above reads it from the query instead.
    Q_UNUSED(last);
    EXPECT_EQ(list.detailView()->viewObject()->url(), QStringLiteral("second"));
}

// Each of eleven entries is selected, shown and then favourited; this checks counting, entry
// removal and review timing across them.
TEST_F(HistoryListViewTest, FavouriteFromHistoryRemovesTheEntryAndAsksForAReviewAtTheThirdSixthAndEleventh)
{
    HistoryListView &list = makeView();
    for (int i = 0; i < 11; ++i) {
        History *entry = storeHistory(QStringLiteral("code %1").arg(i), i);
        list.selectHistory(entry);
        // After the first iteration each selection waits 0.1 s before its sheet opens, so the
        // clock is advanced past that delay before favouriting.
        sandbox.clock().advance(0.1);
        list.toggleFavoriteFromHistory(true, std::nullopt);
        EXPECT_TRUE(list.deleted());
        ASSERT_NE(list.correspondedFavorite(), nullptr);
        EXPECT_EQ(list.correspondedFavorite()->url(), entry->url());
        // The new favourite's order index is the current clock time in seconds since the epoch, as
        // a double: for example 1700000000123 ms gives 1700000000.123.
        EXPECT_EQ(list.correspondedFavorite()->orderIndex(),
                  double(sandbox.clock().now().toMSecsSinceEpoch()) / 1000.0);
        sandbox.clock().runPending(); // the automatic save
    }
    // The recorded values 2, 5 and 10 match the loop indices of the third, sixth and eleventh
    // favourite.
    EXPECT_EQ(reviewRequests, (std::vector<qint64>{2, 5, 10}));
    EXPECT_EQ(favoritesMade(), 11);
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_EQ(saved<Favorite>().size(), 11);
    // Every entry was turned into a favourite, so the list ends up empty.
    EXPECT_EQ(list.histories()->count(), 0);
}

// Favouriting removes the history entry. Unfavouriting from the same open sheet adds the text back
// as a new entry and keeps the sheet.
TEST_F(HistoryListViewTest, RemoveAndReAddFromTheSameSheet)
{
    History *entry = storeHistory(QStringLiteral("https://github.com/orvanek"), 1);
    const QString firstUuid = entry->uuid();
    HistoryListView &list = makeView();
    list.selectHistory(entry);
    // Held so that, after the round trip, the test can show the sheet still shows the same detail
    // view object.
    screens::QRDetailView *screen = list.detailView();

    list.toggleFavoriteFromHistory(true, QStringLiteral("Code"));
    // One second passes here, so the entry added back below is dated start plus one second.
    sandbox.clock().advance(1);
    ASSERT_EQ(saved<Favorite>().size(), 1);
    EXPECT_EQ(saved<Favorite>()[0]->title(), std::optional<QString>(QStringLiteral("Code")));
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_TRUE(list.detailView()->isFavorite());

    // Removed again: the text comes back as a new entry at the top, and the sheet stays on its screen.
    list.toggleFavoriteFromHistory(false, std::nullopt);
    sandbox.clock().runPending();
    EXPECT_FALSE(list.deleted());
    EXPECT_EQ(list.correspondedFavorite(), nullptr);
    EXPECT_TRUE(saved<Favorite>().isEmpty());
    const QList<History *> stored = saved<History>();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->url(), QStringLiteral("https://github.com/orvanek"));
    // The restored entry is a new record, not the removed one brought back.
    EXPECT_NE(stored[0]->uuid(), firstUuid);
    EXPECT_EQ(stored[0]->date(), start.addSecs(1));
    EXPECT_EQ(list.selectedHistory()->uuid(), stored[0]->uuid());
    // The detail view is reused and only its favourite state changes.
    EXPECT_EQ(list.detailView(), screen);
    EXPECT_FALSE(screen->isFavorite());

    // And a favourite again, from the restored entry; removing without a favourite does nothing.
    list.toggleFavoriteFromHistory(true, std::nullopt);
    sandbox.clock().runPending();
    // The favourite made from the restored entry counts as a second one made.
    EXPECT_EQ(saved<Favorite>().size(), 1);
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_EQ(favoritesMade(), 2);
}

// When the selected text already has a favourite, favouriting with a title only sets the title on
// that favourite.
TEST_F(HistoryListViewTest, TitlingAnExistingFavouriteCreatesNothingAndCountsNothing)
{
    History *entry = storeHistory(QStringLiteral("https://x.com/orvanek"), 1);
    Favorite *favorite = storeFavorite(QStringLiteral("https://x.com/orvanek"));
    HistoryListView &list = makeView();
    list.selectHistory(entry);
    ASSERT_EQ(list.correspondedFavorite(), favorite);

    list.toggleFavoriteFromHistory(true, QStringLiteral("Posts"));
    sandbox.clock().runPending();
    EXPECT_EQ(favorite->title(), std::optional<QString>(QStringLiteral("Posts")));
    EXPECT_EQ(saved<Favorite>().size(), 1);
    EXPECT_EQ(saved<History>().size(), 1);
    // Only newly created favourites are counted; giving a title to an existing one does not count.
    EXPECT_EQ(favoritesMade(), 0);

    // Removing it: "deleted" is set by the titling, so the entry is added again (with the same text, it replaces
    // the one still listed).
    list.toggleFavoriteFromHistory(false, std::nullopt);
    sandbox.clock().runPending();
    EXPECT_TRUE(saved<Favorite>().isEmpty());
    // A single entry remains because the added-back entry and the listed one share the text.
    EXPECT_EQ(savedHistoryTexts(), QStringList{"https://x.com/orvanek"});
}

// Editing an entry's text so that it equals the text of two older entries keeps the edited entry
// and drops the older two.
TEST_F(HistoryListViewTest, ReplacingATextThatTwoOtherEntriesHoldLeavesTheEditedOne)
{
    storeHistory(QStringLiteral("https://orvanek.example/a"), 1);
    storeHistory(QStringLiteral("https://orvanek.example/a"), 2);
    History *edited = storeHistory(QStringLiteral("Visit https://orvanek.example/a today"), 3);
    storeHistory(QStringLiteral("other"), 4);
    HistoryListView &list = makeView();
    list.selectHistory(edited);

    list.updateHistoryURL(QStringLiteral("https://orvanek.example/a"));
    // The row for the edited entry shows the new text at once, before any save.
    EXPECT_EQ(list.cellFor(edited)->url(), QStringLiteral("https://orvanek.example/a"));
    sandbox.clock().runPending();
    // "other" (dated 4) is newest, followed by the edited entry (dated 3). The duplicates dated 1
    // and 2 are gone.
    EXPECT_EQ(listedTexts(), (QStringList{"other", "https://orvanek.example/a"}));
    // The surviving entry is the same object that was edited, not one of the older copies.
    EXPECT_EQ(list.histories()->resultsAs<History>()[1], edited);
    EXPECT_EQ(saved<History>().size(), 2);
}

// Deleting one entry, then the clear-all alert: Cancel keeps the entries and Delete removes them
// all.
TEST_F(HistoryListViewTest, DeleteOneAndClearAll)
{
    History *first = storeHistory(QStringLiteral("one"), 1);
    storeHistory(QStringLiteral("two"), 2);
    storeHistory(QStringLiteral("three"), 3);
    HistoryListView &list = makeView();

    list.cellFor(first); // a row that leaves the list is dropped
    list.deleteHistory(first);
    sandbox.clock().runPending();
    EXPECT_EQ(savedHistoryTexts().size(), 2);
    EXPECT_FALSE(savedHistoryTexts().contains(QStringLiteral("one")));

    list.presentClearHistoryAlert();
    EXPECT_TRUE(list.isPresentedClearHistoryAlert());
    list.clearHistoryAlertButtonChosen(1); // Cancel
    sandbox.clock().runPending();
    EXPECT_EQ(saved<History>().size(), 2);
    list.clearHistoryAlertButtonChosen(0); // Delete
    sandbox.clock().runPending();
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_EQ(list.histories()->count(), 0);
}

// Opening a link is passed to the shared opener, and the opener's answer is returned through the
// completion.
TEST_F(HistoryListViewTest, OpenLinkGoesToTheSharedOpener)
{
    History *entry = storeHistory(QStringLiteral("https://orvanek.example"), 1);
    HistoryListView &list = makeView();
    list.selectHistory(entry);
    std::optional<bool> answer;
    // The scripted opener reports failure, so the completion must receive false.
    opener->answer = false;
    list.openLinkForHistory(*platform::URL::fromString(entry->url()), [&](bool opened) { answer = opened; });
    sandbox.clock().runPending();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), QStringLiteral("https://orvanek.example"));
    EXPECT_EQ(answer, std::optional<bool>(false));
}

// Each showItemWith link is handled by a fresh view. Only an id naming a stored history entry
// opens it. A favourite's id, an id that matches no record, an id with no value, a title alone and
// a different path all do nothing. A link that does not parse logs "Invalid URL".
TEST_F(HistoryListViewTest, ShowItemWithLinks)
{
    History *entry = storeHistory(QStringLiteral("https://orvanek.example/shown"), 1);
    Favorite *favorite = storeFavorite(QStringLiteral("https://orvanek.example/fav"), QStringLiteral("Fav"));
    struct Case {
        QString url;
        bool opens;
        bool invalid;
    };
    const std::vector<Case> cases = {
        {"vellumo://showItemWith?id=" + favorite->uuid(), false, false},
        {"vellumo://showItemWith?id=" + entry->uuid(), true, false},
        {"vellumo://showItemWith?id=6F1C2B0A-0000-4E57-8A2B-1C0D9E8F7A61", false, false},
        {"vellumo://showItemWith?title=Fav", false, false},
        {"vellumo://showItemWith?title=Fav&id=" + entry->uuid(), true, false},
        {"vellumo://showItemWith?id", false, false},
        {"vellumo://scan?id=" + entry->uuid(), false, false},
        {"vellumo:showItemWith", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Cleared per case so that each case's analytics check sees only its own events.
        analytics->sent.clear();
        // The console line count is taken before the case, so only lines written by this case are
        // compared.
        const int linesBefore = sandbox.consoleLines().size();
        HistoryListView &list = makeView();
        list.handleHistoryURL(*platform::URL::fromString(c.url));
        EXPECT_EQ(list.isPresentedDetailSheet(), c.opens);
        EXPECT_EQ(list.selectedHistory() == entry, c.opens);
        if (c.opens) {
            ASSERT_EQ(analytics->sent.size(), 1u);
            EXPECT_EQ(analytics->sent[0].name, QStringLiteral("URLScheme.showItemWith"));
            EXPECT_EQ(analytics->sent[0].parameters,
                      (platform::Analytics::Parameters{{QStringLiteral("type"), QStringLiteral("history")}}));
        } else {
            EXPECT_TRUE(analytics->sent.empty());
        }
        const QStringList lines = sandbox.consoleLines().mid(linesBefore);
        EXPECT_EQ(lines, c.invalid ? QStringList{"Invalid URL"} : QStringList{});
    }
}

// While the list is locked, or hidden while the app is away, a showItemWith link reveals nothing.
// It works again only once the scene is active and the list is unlocked.
TEST_F(HistoryListViewTest, ShowItemWithRevealsNothingWhileLockedOrHidden)
{
    History *entry = storeHistory(QStringLiteral("secret"), 1);
    turnLockOn();
    HistoryListView &list = makeView();
    const platform::URL link = *platform::URL::fromString("vellumo://showItemWith?id=" + entry->uuid());

    list.handleHistoryURL(link);
    EXPECT_FALSE(list.isPresentedDetailSheet());
    EXPECT_EQ(list.selectedHistory(), nullptr);
    EXPECT_TRUE(analytics->sent.empty());

    // Unlocking first shows that leaving the scene alone is enough to block the link.
    list.unlockHistory();
    sandbox.clock().runPending();
    ASSERT_FALSE(list.locked());
    // Moving to inactive locks the list again and hides it, so the link below is ignored.
    environment.setScenePhase(platform::Environment::ScenePhase::Inactive);
    environment.setScenePhase(platform::Environment::ScenePhase::Background);
    list.handleHistoryURL(link);
    EXPECT_FALSE(list.isPresentedDetailSheet());

    environment.setScenePhase(platform::Environment::ScenePhase::Active);
    // Returning to active keeps the list locked, so a new unlock is needed before the link can
    // open.
    list.unlockHistory();
    sandbox.clock().runPending();
    list.handleHistoryURL(link);
    EXPECT_TRUE(list.isPresentedDetailSheet());
    EXPECT_EQ(list.selectedHistory(), entry);
    EXPECT_EQ(analytics->sent.size(), 1u);
}

} // namespace

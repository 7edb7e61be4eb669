/*
 * Checks the favourites screen as a whole: the empty hint, the choice between the two list forms,
 * opening the detail sheet, and the sheet's callbacks. It also covers links of the form
 * showItemWith that pick a favourite by id or by title. Removing and adding a favourite again from
 * an open sheet moves its text to and from the history. The re-added favourite is a new record
 * that the sheet keeps working on. Store contents are checked after turn(), which lets queued work
 * on the main queue run.
 */
#include "FavoritesFixture.h"

#include "screens/detail/QRDetailViewObject.h"

using namespace records;

using favorites_tests::FavoritesFixture;
using screens::FavoriteListView;

namespace {

class FavoriteListViewTest : public FavoritesFixture {
protected:
    // The text is parsed first and the parsed URL is dereferenced, so it must parse.
    void open(const QString &url) { view->handleFavoriteURL(*platform::URL::fromString(url)); }
    // The first favourite in query order whose text matches exactly, or nullptr when none does.
    Favorite *find(const QString &url)
    {
        for (Favorite *favorite : favoritesQuery->resultsAs<Favorite>())
            if (favorite->url() == url)
                return favorite;
        return nullptr;
    }
    // Counts the showItemWith signals sent; each one must also carry type "favorite" as its only
    // parameter.
    int showItemSignals() const
    {
        int count = 0;
        for (const auto &signal : analytics->sent) {
            if (signal.name == QStringLiteral("URLScheme.showItemWith")) {
                EXPECT_EQ(signal.parameters, (platform::Analytics::Parameters{{"type", "favorite"}}));
                ++count;
            }
        }
        return count;
    }
};

TEST_F(FavoriteListViewTest, EmptyHintListVariantAndSettingsButton)
{
    makeView();
    EXPECT_TRUE(view->showsEmptyHint());
    addFavorite(QStringLiteral("https://orvanek.example"), 1);
    turn();
    EXPECT_FALSE(view->showsEmptyHint());

    EXPECT_TRUE(view->usesReorderableList());
    // Setting the system version to 17.5 switches the view to the older list form.
    environment.setSystemVersionText(QStringLiteral("17.5"));
    EXPECT_FALSE(view->usesReorderableList());
    ASSERT_EQ(view->list17()->cells().size(), 1);
    // Rows in the older list form have dragging turned off.
    EXPECT_FALSE(view->list17()->cells()[0]->dragEnabled()); // no swipe-to-delete before 18

    view->showSettings();
    EXPECT_EQ(settingsShown, 1);
}

TEST_F(FavoriteListViewTest, FirstTapOpensAtOnceLaterTapsAfterATenthOfASecond)
{
    addFavorites(2);
    makeView();
    // A tap on the reorderable list opens the sheet at once, showing f1 as a favourite.
    view->list18()->cells()[1]->handleRowTap();
    EXPECT_TRUE(view->isPresentedDetailSheet());
    ASSERT_NE(view->favoriteDetailSheet(), nullptr);
    EXPECT_EQ(view->favoriteDetailSheet()->viewObject()->url(), QStringLiteral("f1"));
    EXPECT_TRUE(view->favoriteDetailSheet()->isFavorite());

    view->setIsPresentedDetailSheet(false); // the user closes the sheet
    // A tap on the older list selects f0 straight away, but the sheet comes up only after 0.1
    // seconds.
    view->list17()->cells()[0]->tap();
    EXPECT_EQ(view->selectedFavorite()->url(), QStringLiteral("f0"));
    EXPECT_FALSE(view->isPresentedDetailSheet());
    sandbox.clock().advance(0.09);
    EXPECT_FALSE(view->isPresentedDetailSheet());
    sandbox.clock().advance(0.01);
    EXPECT_TRUE(view->isPresentedDetailSheet());
    EXPECT_EQ(view->favoriteDetailSheet()->viewObject()->url(), QStringLiteral("f0"));
}

TEST_F(FavoriteListViewTest, RemoveAndAddAgainFromTheSameSheet)
{
    const QString text = QStringLiteral("https://orvanek.example/menu");
    addFavorite(QStringLiteral("other"), 50);
    Favorite *favorite = addFavorite(text, 10, QStringLiteral("Menu"));
    addHistory(QStringLiteral("older"));
    // A second history entry with the favourite's text, added before the removal.
    addHistory(text); // a stray entry with the same text
    turn();
    makeView();
    view->selectFavorite(favorite);
    screens::QRDetailView *sheet = view->favoriteDetailSheet();
    ASSERT_NE(sheet, nullptr);

    sheet->toggleFavoriteAction(); // remove
    // Removing marks the view as deleted, but the sheet stays open and stops showing the
    // favourite.
    EXPECT_TRUE(view->deleted());
    EXPECT_FALSE(sheet->isFavorite());
    EXPECT_TRUE(view->isPresentedDetailSheet());
    turn();
    EXPECT_EQ(storedUrls(), QStringList{QStringLiteral("other")});
    // After the removal, the history holds one entry with the text, listed ahead of "older".
    EXPECT_EQ(historyUrls(), (QStringList{text, QStringLiteral("older")}));

    // Made a favourite again with a title typed into the prompt.
    view->toggleFavoriteInList(true, QStringLiteral("Lunch"));
    EXPECT_FALSE(view->deleted());
    EXPECT_TRUE(sheet->isFavorite());
    Favorite *again = view->selectedFavorite();
    ASSERT_NE(again, favorite);
    EXPECT_NE(again->uuid(), favorite->uuid());
    EXPECT_EQ(again->title(), std::optional<QString>(QStringLiteral("Lunch")));
    turn();
    EXPECT_EQ(storedUrls(), (QStringList{text, QStringLiteral("other")})); // listed first
    // The order index is the clock time in seconds, with milliseconds as the fraction: 1500 ms
    // gives 1.5. That puts the favourite ahead of "other".
    EXPECT_EQ(again->orderIndex(), double(sandbox.clock().now().toMSecsSinceEpoch()) / 1000.0);
    // The text's history entry is taken away again, leaving only "older".
    EXPECT_EQ(historyUrls(), QStringList{QStringLiteral("older")});
    EXPECT_FALSE(context().hasChanges());

    // The sheet now works on the new favourite: a retitle changes only its title.
    sheet->viewObject()->setTitleAlertInputText(QStringLiteral("Dinner"));
    sheet->confirmTitle();
    EXPECT_EQ(again->title(), std::optional<QString>(QStringLiteral("Dinner")));
    EXPECT_FALSE(view->deleted());
    turn();
    EXPECT_EQ(storedUrls(), (QStringList{text, QStringLiteral("other")}));
}

TEST_F(FavoriteListViewTest, SheetCallbacksReplaceTextAndOpenLinks)
{
    Favorite *favorite = addFavorite(QStringLiteral("see https://orvanek.example/a"), 3, QStringLiteral("A"));
    addHistory(QStringLiteral("see https://orvanek.example/a"));
    turn();
    makeView();
    view->selectFavorite(favorite);
    const QString uuid = favorite->uuid();
    // Changing the text keeps the same favourite: its uuid and order index stay, and the history
    // is left alone.
    view->updateFavoriteURL(QStringLiteral("https://orvanek.example/a"));
    EXPECT_EQ(favorite->url(), QStringLiteral("https://orvanek.example/a"));
    EXPECT_EQ(favorite->uuid(), uuid);
    EXPECT_EQ(favorite->orderIndex(), 3);
    EXPECT_EQ(historyUrls(), QStringList{QStringLiteral("see https://orvanek.example/a")});

    // The opener reports failure. That answer reaches the callback after a turn, with one open
    // recorded.
    opener->answer = false;
    std::optional<bool> answer;
    view->openLinkForFavorite(*platform::URL::fromString(QStringLiteral("https://orvanek.example/a")),
                              [&answer](bool opened) { answer = opened; });
    turn();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(answer, std::optional<bool>(false));
}

TEST_F(FavoriteListViewTest, ShowItemWithOpensAFavoriteByIdElseByTitle)
{
    Favorite *top = addFavorite(QStringLiteral("top"), 30, QStringLiteral("Shared"));
    Favorite *middle = addFavorite(QStringLiteral("middle"), 20, QStringLiteral("Shared"));
    addFavorite(QStringLiteral("bottom"), 10);
    turn();
    makeView();
    struct Case {
        QString url;
        Favorite *opens; // none: nothing happens
    };
    // A valid id is looked up first and wins over a title. Without a usable id, the first
    // favourite in list order whose title matches exactly is opened. Only the part after the
    // scheme is examined. Each case that opens a favourite presents the sheet and sends one
    // signal.
    const Case cases[] = {
        {"vellumo://showItemWith?id=" + middle->uuid(), middle},
        {"vellumo://showItemWith?id=" + middle->uuid() + "&title=Shared", middle},
        {"vellumo://showItemWith?id=00000000-0000-0000-0000-000000000000&title=Shared", nullptr},
        {"vellumo://showItemWith?title=Shared", top},             // the highest of several
        {"vellumo://showItemWith?id&title=Shared", top},          // an id without value does not count
        {"vellumo://showItemWith?title=shared", nullptr},         // case-sensitive
        {"vellumo://showItemWith?title=", nullptr},               // untitled favourites never match
        {"vellumo://showItemWith", nullptr},
        {"vellumo://scan?id=" + middle->uuid(), nullptr},
        {"other://showItemWith?id=" + middle->uuid(), middle},    // the scheme is not examined
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // A fresh view and an empty signal log for each case, so one case's selection cannot carry
        // into the next.
        view.reset();
        analytics->sent.clear();
        makeView();
        open(c.url);
        EXPECT_EQ(view->selectedFavorite(), c.opens);
        EXPECT_EQ(view->isPresentedDetailSheet(), c.opens != nullptr);
        EXPECT_EQ(showItemSignals(), c.opens ? 1 : 0);
    }
    // No case above writes to the console, but a text without the showItemWith form prints
    // "Invalid URL".
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
    open(QStringLiteral("showItemWith"));
    EXPECT_EQ(sandbox.consoleLines(), QStringList{QStringLiteral("Invalid URL")});
}

TEST_F(FavoriteListViewTest, ShowItemWithAfterARemovalShowsTheNewFavoriteAsFavorite)
{
    Favorite *first = addFavorite(QStringLiteral("first"), 2);
    Favorite *second = addFavorite(QStringLiteral("second"), 1);
    turn();
    makeView();
    view->selectFavorite(first);
    view->favoriteDetailSheet()->toggleFavoriteAction();
    // After the removal, the view is marked deleted.
    ASSERT_TRUE(view->deleted());
    turn();

    open("vellumo://showItemWith?id=" + second->uuid());
    // Opening another favourite by id clears the deleted mark, so the sheet shows the new one as a
    // favourite.
    EXPECT_FALSE(view->deleted());
    EXPECT_EQ(view->selectedFavorite(), second);
    EXPECT_TRUE(view->favoriteDetailSheet()->isFavorite());
    EXPECT_EQ(view->favoriteDetailSheet()->viewObject()->url(), QStringLiteral("second"));
}

} // namespace

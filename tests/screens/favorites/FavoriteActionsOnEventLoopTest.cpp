#include "FavoritesFixture.h"

#include "screens/detail/QRDetailViewObject.h"

#include <QPointer>

using namespace records;

using favorites_tests::FavoritesFixture;

namespace {

// The list's actions on Qt's event loop, as in the program: what the store deletes is freed when the turn ends.
class FavoriteActionsOnEventLoop : public FavoritesFixture {
protected:
    FavoriteActionsOnEventLoop()
        : FavoritesFixture(testing_support::MainQueueRuns::EventLoop)
    {
    }
};

TEST_F(FavoriteActionsOnEventLoop, UnstarredAndStarredInTheSameSheetTheCodeIsAFavouriteAgain)
{
    const QString text = QStringLiteral("https://orvanek.example/menu");
    addFavorite(QStringLiteral("other"), 50);
    QPointer<Favorite> favorite = addFavorite(text, 10, QStringLiteral("Menu"));
    turn();
    makeView();
    view->list18()->cells()[1]->handleRowTap();
    screens::QRDetailView *sheet = view->favoriteDetailSheet();
    ASSERT_NE(sheet, nullptr);

    sheet->toggleFavoriteAction(); // the star takes it out of the favourites
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] { return favorite.isNull(); }));
    EXPECT_EQ(storedUrls(), QStringList{QStringLiteral("other")});
    EXPECT_EQ(historyUrls(), QStringList{text});

    sheet->toggleFavoriteAction(); // the star again asks for a title
    sheet->viewObject()->setTitleAlertInputText(QStringLiteral("Lunch"));
    sheet->titlePromptButtonChosen(1); // OK
    turn();
    EXPECT_EQ(storedUrls(), (QStringList{text, QStringLiteral("other")}));
    EXPECT_TRUE(historyUrls().isEmpty());
    EXPECT_TRUE(sheet->isFavorite());
    ASSERT_NE(view->selectedFavorite(), nullptr);
    EXPECT_EQ(view->selectedFavorite()->title(), std::optional<QString>(QStringLiteral("Lunch")));

    // And out again: the new favourite's text goes back to the history.
    sheet->toggleFavoriteAction();
    turn();
    EXPECT_EQ(storedUrls(), QStringList{QStringLiteral("other")});
    EXPECT_EQ(historyUrls(), QStringList{text});
}

} // namespace

#include "HistoryFixture.h"

#include "screens/detail/QRDetailViewObject.h"

#include <QPointer>

using namespace records;

using history_tests::HistoryFixture;
using screens::HistoryListView;

namespace {

// The list's actions on Qt's event loop, as in the program: what the store deletes is freed when the turn ends.
class HistoryActionsOnEventLoop : public HistoryFixture {
protected:
    HistoryActionsOnEventLoop()
        : HistoryFixture(testing_support::MainQueueRuns::EventLoop)
    {
    }

    static bool freed(const QList<QPointer<History>> &records)
    {
        return std::all_of(records.begin(), records.end(), [](const QPointer<History> &record) { return !record; });
    }
};

TEST_F(HistoryActionsOnEventLoop, StarredAndUnstarredInTheSameSheetTheCodeComesBackToTheHistory)
{
    const QString text = QStringLiteral("https://orvanek.example/menu");
    QPointer<History> entry = storeHistory(text);
    HistoryListView &list = makeView();
    list.selectHistory(entry);
    screens::QRDetailView *sheet = list.detailView();
    ASSERT_NE(sheet, nullptr);

    sheet->toggleFavoriteAction(); // the star asks for a title
    sheet->viewObject()->setTitleAlertInputText(QStringLiteral("Menu"));
    sheet->titlePromptButtonChosen(1); // OK
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] { return freed({entry}); }));
    EXPECT_TRUE(saved<History>().isEmpty());
    ASSERT_EQ(saved<Favorite>().size(), 1);

    sheet->toggleFavoriteAction(); // the star again, in the same sheet
    sandbox.turn();
    EXPECT_EQ(savedHistoryTexts(), QStringList{text});
    EXPECT_TRUE(saved<Favorite>().isEmpty());
    EXPECT_FALSE(sheet->isFavorite());
    ASSERT_NE(list.selectedHistory(), nullptr);
    EXPECT_EQ(list.selectedHistory()->url(), text);

    // A third time: the restored entry becomes the favourite.
    sheet->toggleFavoriteAction();
    sheet->titlePromptButtonChosen(1);
    sandbox.turn();
    EXPECT_TRUE(saved<History>().isEmpty());
    ASSERT_EQ(saved<Favorite>().size(), 1);
    EXPECT_EQ(saved<Favorite>()[0]->url(), text);
    EXPECT_TRUE(sheet->isFavorite());
}

TEST_F(HistoryActionsOnEventLoop, DeletedAndClearedEntriesAreFreedWithTheirRows)
{
    QList<QPointer<History>> entries;
    for (int i = 0; i < 3; ++i)
        entries << storeHistory(QStringLiteral("code %1").arg(i), i);
    HistoryListView &list = makeView();
    QList<QPointer<screens::HistoryCellView>> rows;
    for (History *entry : list.histories()->resultsAs<History>())
        rows << list.cellFor(entry); // as the list draws them, newest first
    list.selectHistory(entries[0]);

    list.deleteHistory(entries[0]);
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] { return freed({entries[0]}) && !rows[2]; }));
    EXPECT_EQ(savedHistoryTexts(), (QStringList{"code 2", "code 1"}));
    rows[0]->tap(); // a row still listed opens, a tenth of a second after the earlier selection
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] { return list.isPresentedDetailSheet(); }));
    EXPECT_EQ(list.detailView()->viewObject()->url(), QStringLiteral("code 2"));

    list.presentClearHistoryAlert();
    list.clearHistoryAlertButtonChosen(0); // Delete
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] { return freed(entries) && !rows[0] && !rows[1]; }));
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_EQ(list.histories()->count(), 0);
}

} // namespace

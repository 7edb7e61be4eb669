#include "HistoryScreen.h"

#include <QTest>

using namespace records;

using history_window::HistoryWindow;
using qml_testing::QmlHarness;

namespace {

class HistoryListWindow : public HistoryWindow {};

// Real mouse events on the window: a row swiped past -200 leaves the list and, after the store's automatic save,
// the store file.
TEST_F(HistoryListWindow, SwipingARowAwayDeletesItsEntryFromTheStore)
{
    storeHistory(QStringLiteral("https://github.com/orvanek"), 1);
    storeHistory(QStringLiteral("swipe me away"), 3);
    storeHistory(QStringLiteral("https://t.me/orvanek"), 2);
    makeView();
    QmlHarness harness(QSize(390, 844));
    ASSERT_NE(show(harness), nullptr);
    harness.activate();

    QQuickItem *target = row(harness, 0);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(view->histories()->resultsAs<History>()[0]->url(), QStringLiteral("swipe me away"));
    const QPoint start = target->mapToScene(QPointF(target->width() - 60, target->height() / 2)).toPoint();
    QTest::mousePress(&harness.view(), Qt::LeftButton, Qt::NoModifier, start);
    for (int dx = 10; dx <= 260; dx += 10) {
        QTest::mouseMove(&harness.view(), start - QPoint(dx, 0));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(&harness.view(), Qt::LeftButton, Qt::NoModifier, start - QPoint(260, 0));
    harness.settle();

    // The deletion is pending until the store's automatic save on a following turn of the main queue.
    EXPECT_TRUE(main().hasChanges());
    for (int turn = 0; turn < 5 && main().hasChanges(); ++turn)
        sandbox.clock().runPending();
    harness.settle();
    EXPECT_EQ(savedHistoryTexts().size(), 2);
    EXPECT_FALSE(savedHistoryTexts().contains(QStringLiteral("swipe me away")));
    EXPECT_EQ(view->histories()->count(), 2);

    // A tap on what is now the first row opens its sheet.
    harness.click(row(harness, 0));
    EXPECT_TRUE(view->isPresentedDetailSheet());
    EXPECT_EQ(view->selectedHistory()->url(), QStringLiteral("https://t.me/orvanek"));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace

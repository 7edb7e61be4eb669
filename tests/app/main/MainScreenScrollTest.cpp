#include "app/main/MainScreenFixture.h"

#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;
using main_screen::Pointer;

// The main screen's scroll area and what lies at the end of its lists, in a window of the program's default size.
class MainScreenScroll : public MainScreenTest {
protected:
    MainScreen &open(int histories, const QString &text = QStringLiteral("history %1"))
    {
        for (int i = 0; i < histories; ++i)
            addHistory(text.arg(i));
        main().save();
        return MainScreenTest::open();
    }

    static QRectF frame(const QQuickItem *shown)
    {
        return shown ? shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())) : QRectF();
    }
    QQuickItem *flickable() const { return item(QStringLiteral("contentScrollView")); }
    // The scroll view's vertical scroll bar, wherever it is placed.
    QQuickItem *scrollBar() const
    {
        QQuickItem *found = nullptr;
        QList<QQuickItem *> items{screen->window()->contentItem()};
        while (!items.isEmpty() && !found) {
            QQuickItem *next = items.takeFirst();
            if (next->inherits("QQuickScrollBar") && next->property("orientation").toInt() == Qt::Vertical)
                found = next;
            items.append(next->childItems());
        }
        return found;
    }
    // The opacity the item is drawn with.
    static double drawnOpacity(const QQuickItem *shown)
    {
        double opacity = 1;
        for (const QQuickItem *i = shown; i; i = i->parentItem())
            opacity *= i->opacity();
        return opacity;
    }
};

class EndOfTheList : public MainScreenScroll, public ::testing::WithParamInterface<Pointer> {};

// Dragged to the end, the last row stands 24 points above the column's bottom edge, and while the screen scrolls
// its scroll bar shows at the column's trailing edge.
TEST_P(EndOfTheList, TheLastRowEndsAboveTheEdgeAndTheScrollBarShowsInTheColumn)
{
    open(20);
    QQuickItem *view = flickable();
    const QRectF column = frame(item(QStringLiteral("contentColumn")));
    const QRectF window(QPointF(0, 0), screen->window()->size());
    ASSERT_TRUE(view && scrollBar());
    ASSERT_EQ(column.bottom(), window.bottom());

    const QPoint from(column.center().x(), column.bottom() - 150);
    for (int drag = 0; drag < 10 && !view->property("atYEnd").toBool(); ++drag) {
        screen->press(GetParam(), from);
        screen->moveTo(GetParam(), from - QPoint(0, 400));
        if (drag == 0) {
            QQuickItem *bar = scrollBar();
            ASSERT_TRUE(MainScreen::waitFor([bar] { return bar->property("active").toBool(); }));
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(window.contains(frame(bar))) << frame(bar).x() << " " << frame(bar).right();
            EXPECT_TRUE(column.contains(frame(bar)));
            EXPECT_GE(frame(bar).right(), column.right() - 1);
        }
        screen->release(GetParam());
        EXPECT_TRUE(MainScreen::waitFor([view] { return !view->property("moving").toBool(); }));
    }
    ASSERT_TRUE(view->property("atYEnd").toBool());
    EXPECT_NEAR(frame(item(QStringLiteral("historyRow19"))).bottom(), column.bottom() - 24, 1);
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pointers, EndOfTheList, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto &info) { return std::string(main_screen::pointerName(info.param)); });

// "No history yet" is drawn at half opacity, at first start and after the history is cleared with its button and
// the alert's "Delete".
TEST_F(MainScreenScroll, TheEmptyHistoryHintStaysAtHalfOpacityAfterClearing)
{
    open(0);
    QQuickItem *hint = item(QStringLiteral("emptyHistoryText"));
    ASSERT_TRUE(hint && hint->isVisible());
    EXPECT_DOUBLE_EQ(drawnOpacity(hint), 0.5);
    screen.reset();

    open(2);
    hint = item(QStringLiteral("emptyHistoryText"));
    ASSERT_FALSE(hint->isVisible());
    screen->click(item(QStringLiteral("clearHistoryButton")));
    auto *alert = screen->find<QObject>(QStringLiteral("clearHistoryAlert"));
    ASSERT_TRUE(MainScreen::waitFor([alert] { return alert->property("opened").toBool(); }));
    QQuickItem *deleteButton = qml_testing::QmlHarness::findItem(alert->property("contentItem").value<QQuickItem *>(),
                                                                 QStringLiteral("alertButton0"));
    ASSERT_NE(deleteButton, nullptr);
    ASSERT_EQ(deleteButton->property("text").toString(), QStringLiteral("Delete"));
    screen->click(deleteButton);
    ASSERT_TRUE(MainScreen::waitFor([hint] { return hint->isVisible() && drawnOpacity(hint) >= 0.49; }));
    // Past the appear animation.
    letMainQueueRun(1);
    EXPECT_DOUBLE_EQ(drawnOpacity(hint), 0.5);
    EXPECT_TRUE(screen->waitForSave());
    EXPECT_TRUE(main().fetch<History>().isEmpty());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A row of a long text lays out only its start, in the history and in the favourites alike.
TEST_F(MainScreenScroll, LongTextsShowABoundedPrefixInTheRows)
{
    const QString longText = QString(QStringLiteral("long text %1 ")).repeated(20000);
    addFavorite(longText.arg(QStringLiteral("favourite")), 1);
    open(1, longText);
    for (const QString &row : {QStringLiteral("historyRow0"), QStringLiteral("favoriteSlot0")}) {
        SCOPED_TRACE(row.toStdString());
        QQuickItem *shown = qml_testing::QmlHarness::findItem(item(row), QStringLiteral("rowText"));
        ASSERT_NE(shown, nullptr);
        const QString text = shown->property("text").toString();
        EXPECT_GT(text.size(), 100);
        EXPECT_LE(text.size(), 1000);
        EXPECT_TRUE(shown->property("truncated").toBool());
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace

#include "app/main/MainScreenFixture.h"

#include "app/tips/TipsView.h"
#include "records/settings/PublicSettings.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/history/HistoryListView.h"

#include <QQuickItem>
#include <QRegularExpression>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;

// The main screen driven by the keyboard alone: favourites "f0" (listed first) onwards, history entries "history 0"
// onwards (the last added listed first).
class MainScreenKeyboard : public MainScreenTest {
protected:
    QQuickItem *focusItem() const { return screen->window()->activeFocusItem(); }

    // What has the keyboard: a row by its place in its list, anything else by its own name.
    QString focused() const
    {
        static const QRegularExpression row(QStringLiteral("^(favoriteSlot|historyRow)\\d+$"));
        QQuickItem *focus = focusItem();
        for (QQuickItem *item = focus; item; item = item->parentItem()) {
            if (row.match(item->objectName()).hasMatch())
                return item->objectName();
        }
        return focus ? focus->objectName() : QString();
    }

    // Drawn: shown, and not faded out by itself or what holds it.
    static bool drawn(const QQuickItem *item)
    {
        if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        for (const QQuickItem *it = item; it; it = it->parentItem()) {
            if (it->opacity() <= 0)
                return false;
        }
        return true;
    }

    // The focus marks drawn anywhere in the window, popups included.
    QList<QQuickItem *> drawnFocusMarks() const
    {
        QList<QQuickItem *> marks;
        QList<QQuickItem *> items{screen->window()->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->objectName() == QLatin1String("focusRing") && drawn(item))
                marks << item;
            items.append(item->childItems());
        }
        return marks;
    }

    // Exactly one focus mark is drawn, and it belongs to the focused control.
    ::testing::AssertionResult markedAsFocused() const
    {
        const QList<QQuickItem *> marks = drawnFocusMarks();
        QQuickItem *focus = focusItem();
        if (marks.size() != 1)
            return ::testing::AssertionFailure() << marks.size() << " focus marks drawn, on " << focused().toStdString();
        if (!focus || !(marks[0]->parentItem() == focus || focus->isAncestorOf(marks[0])))
            return ::testing::AssertionFailure() << "the mark is not on " << focused().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Presses Tab until the focus is on the named control (at most `limit` times).
    bool tabTo(const QString &name, int limit = 40)
    {
        for (int i = 0; i < limit && focused() != name; ++i)
            screen->key(Qt::Key_Tab);
        return focused() == name;
    }

    QQuickItem *alertButton(int index) const
    {
        return screen->inSheet(QStringLiteral("clearHistoryAlert"), QStringLiteral("alertButton%1").arg(index));
    }
    bool alertOpen() const { return screen->isSheetOpen(QStringLiteral("clearHistoryAlert")); }
    bool alertClosed() const { return screen->isSheetClosed(QStringLiteral("clearHistoryAlert")); }
};

// Tab walks every control and row in reading order, each marked while it has the keyboard, and skips what is not
// shown; it comes round to the first again, and Shift+Tab goes back.
TEST_F(MainScreenKeyboard, TabReachesEveryControlAndRowInReadingOrder)
{
    const QStringList bar{"pasteButton", "photoButton", "scanButton"};
    const QStringList lists{"favoriteListView.settings", "favoriteSlot0", "favoriteSlot1", "clearHistoryButton",
                            "historyRow0", "historyRow1"};
    const struct {
        const char *name;
        bool tips;
        bool barAtBottom;
        QStringList order;
    } cases[] = {
        {"tips hidden", false, false, bar + lists},
        // "Prev" is there but not shown on the first page.
        {"tips shown", true, false, bar + QStringList{"tipsView.next"} + lists},
        {"bar at the bottom", false, true, lists + bar},
    };
    fill(2, 2);
    for (const auto &tabs : cases) {
        SCOPED_TRACE(tabs.name);
        PublicSettings::shared().setHideOnboarding(!tabs.tips);
        PublicSettings::shared().setMoveButtonsToBottom(tabs.barAtBottom);
        screen.reset();
        open();
        QStringList order;
        for (int i = 0; i <= tabs.order.size(); ++i) {
            screen->key(Qt::Key_Tab);
            order << focused();
            EXPECT_TRUE(markedAsFocused()) << order.last().toStdString();
        }
        EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
                  (tabs.order + tabs.order.mid(0, 1)).join(QLatin1Char(' ')).toStdString());
        screen->key(Qt::Key_Backtab);
        EXPECT_EQ(focused().toStdString(), tabs.order.last().toStdString());
        EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
    }
}

// Return and keypad Enter press the tips' buttons; from the second page on, "Prev" is shown and reached, before
// "Next".
TEST_F(MainScreenKeyboard, EnterPressesTheTipsButtonsAndShownPrevIsReached)
{
    PublicSettings::shared().setHideOnboarding(false);
    open();
    ASSERT_TRUE(tabTo(QStringLiteral("tipsView.next")));
    app::TipsView *tips = screen->content().tipsView();
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([tips] { return tips->page() == 1; }));
    EXPECT_EQ(focused().toStdString(), "tipsView.next");
    screen->key(Qt::Key_Backtab);
    EXPECT_EQ(focused().toStdString(), "tipsView.prev");
    EXPECT_TRUE(markedAsFocused());
    screen->key(Qt::Key_Enter);
    ASSERT_TRUE(MainScreen::waitFor([tips] { return tips->page() == 0; }));
    // "Prev" fades out on the first page; the keyboard goes on to "Next".
    EXPECT_EQ(focused().toStdString(), "tipsView.next");
    EXPECT_TRUE(markedAsFocused());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Return, keypad Enter and Space open a row's detail sheet, as a tap does; Escape closes it and the keyboard is the
// row's again. The gear opens the settings.
TEST_F(MainScreenKeyboard, EnterAndSpaceOpenARowsSheetAndTheSettings)
{
    fill(2, 2);
    open();
    screens::FavoriteListView *favorites = screen->content().favoriteList();
    screens::HistoryListView *history = screen->content().historyList();
    const struct {
        const char *row;
        Qt::Key key;
        const char *url;
    } presses[] = {
        {"historyRow0", Qt::Key_Return, "history 1"},
        {"historyRow1", Qt::Key_Enter, "history 0"},
        {"favoriteSlot1", Qt::Key_Space, "f1"},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.row);
        ASSERT_TRUE(tabTo(QString::fromLatin1(press.row)));
        screen->key(press.key);
        const bool isFavorite = QByteArray(press.row).startsWith("favorite");
        ASSERT_TRUE(MainScreen::waitFor([&] {
            return isFavorite ? favorites->isPresentedDetailSheet() : history->isPresentedDetailSheet();
        }));
        const QString sheet = isFavorite ? QStringLiteral("favoriteDetailSheet") : QStringLiteral("historyDetailSheet");
        ASSERT_TRUE(screen->waitForSheet(sheet));
        EXPECT_EQ(isFavorite ? favorites->selectedFavorite()->url() : history->selectedHistory()->url(),
                  QString::fromLatin1(press.url));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(sheet); }));
        EXPECT_EQ(focused().toStdString(), press.row);
        EXPECT_TRUE(markedAsFocused());
    }
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
    screen->key(Qt::Key_Return);
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->content().isPresentingSettings(); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A row reached by Tab below the part of the list in view is scrolled into view, clear of the faded edges.
TEST_F(MainScreenKeyboard, TheFocusedRowIsScrolledIntoView)
{
    fill(3, 20);
    open();
    auto *scrollArea = screen->find<QQuickItem>(QStringLiteral("scrollArea"));
    ASSERT_NE(scrollArea, nullptr);
    const QRectF area = scrollArea->mapRectToScene(QRectF(0, 0, scrollArea->width(), scrollArea->height()));
    for (const char *name : {"historyRow12", "historyRow18", "favoriteSlot0"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tabTo(QString::fromLatin1(name)));
        QQuickItem *row = focusItem();
        EXPECT_TRUE(MainScreen::waitFor([&] {
            return area.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height())));
        }));
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The clear-all alert opens with the keyboard on "Cancel", drawn as its default: Return, keypad Enter and Space
// keep the history, and the keyboard goes back to the clear button. Tab moves the mark to "Delete", where Return
// still takes the default; only Space on the marked "Delete" deletes.
TEST_F(MainScreenKeyboard, TheClearAllAlertStartsOnCancelAndEnterKeepsTheHistory)
{
    fill(0, 3);
    open();
    screens::HistoryListView *history = screen->content().historyList();
    const auto openAlert = [&] {
        EXPECT_TRUE(tabTo(QStringLiteral("clearHistoryButton")));
        screen->key(Qt::Key_Space);
        return MainScreen::waitFor([&] { return alertOpen(); });
    };
    const struct {
        QList<Qt::Key> keys;
        const char *focusedBeforeLast;
    } cancels[] = {
        {{Qt::Key_Return}, "alertButton1"},
        {{Qt::Key_Enter}, "alertButton1"},
        {{Qt::Key_Space}, "alertButton1"},
        {{Qt::Key_Tab, Qt::Key_Return}, "alertButton0"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, "alertButton1"},
    };
    for (const auto &keys : cancels) {
        SCOPED_TRACE(keys.keys.size());
        ASSERT_TRUE(openAlert());
        ASSERT_NE(alertButton(1), nullptr);
        EXPECT_EQ(alertButton(1)->property("text").toString(), QStringLiteral("Cancel"));
        EXPECT_EQ(focusItem(), alertButton(1));
        EXPECT_TRUE(markedAsFocused());
        for (int i = 0; i < keys.keys.size(); ++i) {
            if (i == keys.keys.size() - 1) {
                EXPECT_EQ(focused().toStdString(), keys.focusedBeforeLast);
                EXPECT_TRUE(markedAsFocused());
            }
            screen->key(keys.keys[i]);
        }
        ASSERT_TRUE(MainScreen::waitFor([&] { return alertClosed(); }));
        EXPECT_EQ(history->histories()->count(), 3);
        EXPECT_FALSE(history->isPresentedClearHistoryAlert());
        EXPECT_EQ(focused().toStdString(), "clearHistoryButton"); // the keyboard is where it was
    }

    ASSERT_TRUE(openAlert());
    screen->key(Qt::Key_Tab);
    EXPECT_EQ(focusItem(), alertButton(0));
    EXPECT_EQ(alertButton(0)->property("text").toString(), QStringLiteral("Delete"));
    screen->key(Qt::Key_Space);
    EXPECT_TRUE(MainScreen::waitFor([&] { return history->histories()->count() == 0; }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace

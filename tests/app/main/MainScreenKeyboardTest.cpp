#include "app/main/MainScreenKeyboard.h"

#include "app/tips/TipsView.h"
#include "records/settings/PublicSettings.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/history/HistoryListView.h"

#include <QQuickItem>
#include <QRegularExpression>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenKeyboard;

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

// Delete and BackSpace on a focused history row delete it as a swipe does, with no question asked; the keyboard
// goes on to the row below, or to the one above the last.
TEST_F(MainScreenKeyboard, DeleteAndBackspaceDeleteTheFocusedHistoryRow)
{
    fill(0, 3);
    open();
    screens::HistoryListView *history = screen->content().historyList();
    ASSERT_TRUE(tabTo(QStringLiteral("historyRow1"))); // "history 1"
    screen->key(Qt::Key_Delete);
    ASSERT_TRUE(MainScreen::waitFor([history] { return history->histories()->count() == 2; }));
    EXPECT_FALSE(alertOpen());
    EXPECT_EQ(focused().toStdString(), "historyRow1"); // "history 0", which took its place
    EXPECT_TRUE(markedAsFocused());
    screen->key(Qt::Key_Backspace);
    ASSERT_TRUE(MainScreen::waitFor([history] { return history->histories()->count() == 1; }));
    EXPECT_EQ(focused().toStdString(), "historyRow0");
    EXPECT_TRUE(markedAsFocused());
    ASSERT_TRUE(screen->waitForSave());
    EXPECT_EQ(storedHistory(), QStringList{QStringLiteral("history 2")});
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Alt+Up and Alt+Down move the focused favourite one place, stored as a drag stores it, and the keyboard stays on
// it; at either end nothing moves. Other keys with Alt leave the order alone.
TEST_F(MainScreenKeyboard, AltUpAndDownMoveTheFocusedFavourite)
{
    fill(3, 1);
    open();
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteSlot0")));
    const struct {
        Qt::Key key;
        const char *slot;
        QStringList order;
    } moves[] = {
        {Qt::Key_Down, "favoriteSlot1", {"f1", "f0", "f2"}},
        {Qt::Key_Down, "favoriteSlot2", {"f1", "f2", "f0"}},
        {Qt::Key_Down, "favoriteSlot2", {"f1", "f2", "f0"}},
        {Qt::Key_Up, "favoriteSlot1", {"f1", "f0", "f2"}},
        {Qt::Key_Up, "favoriteSlot0", {"f0", "f1", "f2"}},
        {Qt::Key_Up, "favoriteSlot0", {"f0", "f1", "f2"}},
        {Qt::Key_Down, "favoriteSlot1", {"f1", "f0", "f2"}},
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(move.order.join(QLatin1Char(' ')).toStdString());
        screen->key(move.key, Qt::AltModifier);
        ASSERT_TRUE(screen->waitForSave());
        EXPECT_EQ(storedFavoriteOrder(), move.order);
        EXPECT_EQ(focused().toStdString(), move.slot);
        EXPECT_TRUE(markedAsFocused());
        // The keyboard stays with the favourite it moves.
        QObject *row = focusItem() ? focusItem()->property("view").value<QObject *>() : nullptr;
        EXPECT_EQ(row ? row->property("url").toString() : QString(), QStringLiteral("f0"));
    }
    screen->key(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(screen->waitForSave());
    EXPECT_EQ(storedFavoriteOrder(), (QStringList{"f1", "f0", "f2"}));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A favourite's title in its sheet is reached by Tab and marked; Return opens the title prompt as a tap does.
TEST_F(MainScreenKeyboard, ReturnOnAFavouritesTitleOpensTheTitlePrompt)
{
    fill(1, 0, true);
    open();
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteSlot0")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("favoriteDetailSheet")));
    ASSERT_TRUE(tabTo(QStringLiteral("titleText"), 12));
    EXPECT_TRUE(markedAsFocused());
    screen->key(Qt::Key_Return);
    EXPECT_TRUE(screen->waitForSheet(QStringLiteral("titlePrompt")));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Tab brings the control it reaches in a sheet into view, whole, in a window of either size: the detail sheet's
// last action under a long text (short enough for a QR image, which the action saves), and the settings' last row.
TEST_F(MainScreenKeyboard, TabBringsASheetsFocusedControlIntoView)
{
    addHistory(longText(2000));
    main().save();
    for (const QSize size : {QSize(390, 844), QSize(320, 480)}) {
        SCOPED_TRACE(size.height());
        screen.reset();
        open(size);
        ASSERT_TRUE(openFirstHistoryRow());
        const QString detail = QStringLiteral("historyDetailSheet");
        QQuickItem *saveImage = screen->inSheet(detail, QStringLiteral("saveImageRow"));
        ASSERT_NE(saveImage, nullptr);
        ASSERT_FALSE(shownWhole(detail, saveImage));
        ASSERT_TRUE(tabTo(QStringLiteral("saveImageRow"), 12));
        EXPECT_TRUE(MainScreen::waitFor([&] { return shownWhole(detail, saveImage); }));
        EXPECT_TRUE(markedAsFocused());
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(detail); }));

        ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
        QQuickItem *maker = screen->inSheet(QStringLiteral("settingsSheet"), QStringLiteral("makerRow"));
        ASSERT_NE(maker, nullptr);
        ASSERT_TRUE(tabTo(QStringLiteral("makerRow"), 20));
        EXPECT_TRUE(MainScreen::waitFor([&] { return shownWhole(QStringLiteral("settingsSheet"), maker); }));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(QStringLiteral("settingsSheet")); }));
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Page Up, Page Down, Home, End and the arrows scroll a sheet taller than the window, from wherever its keyboard
// is: the detail sheet of a long text, and the settings in the smallest window.
TEST_F(MainScreenKeyboard, KeysScrollASheetTallerThanTheWindow)
{
    addHistory(longText(3000));
    main().save();
    const struct {
        const char *sheet;
        const char *scroll;
        QSize size;
    } sheets[] = {
        {"historyDetailSheet", "detailScroll", QSize(390, 844)},
        {"settingsSheet", "settingsScroll", QSize(320, 480)},
    };
    for (const auto &tall : sheets) {
        SCOPED_TRACE(tall.sheet);
        screen.reset();
        open(tall.size);
        if (QByteArray(tall.sheet) == "settingsSheet") {
            ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
            screen->key(Qt::Key_Return);
            ASSERT_TRUE(screen->waitForSheet(QString::fromLatin1(tall.sheet)));
        } else {
            ASSERT_TRUE(openFirstHistoryRow());
        }
        QQuickItem *scroll = screen->inSheet(QString::fromLatin1(tall.sheet), QString::fromLatin1(tall.scroll));
        ASSERT_NE(scroll, nullptr);
        ASSERT_GT(scroll->property("contentHeight").toDouble() - scroll->height(), scroll->height());
        walkScrollKeys(scroll);
        EXPECT_TRUE(screen->isSheetOpen(QString::fromLatin1(tall.sheet)));
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// In the smallest window the share sheet scrolls to its last row, where Tab brings it into view, and its grip lifts
// it to the window's height, where every row shows.
TEST_F(MainScreenKeyboard, TheShareSheetReachesEveryRowInTheSmallestWindow)
{
    addHistory(QStringLiteral("https://example.org/a/page/with/a/rather/long/path/to/share"));
    main().save();
    open(QSize(320, 480));
    ASSERT_TRUE(openFirstHistoryRow());
    ASSERT_TRUE(tabTo(QStringLiteral("shareRow"), 12));
    screen->key(Qt::Key_Return);
    const QString share = QStringLiteral("shareSheet");
    ASSERT_TRUE(screen->waitForSheet(share));
    QQuickItem *last = screen->inSheet(share, QStringLiteral("shareOpen"));
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->isEnabled());
    ASSERT_FALSE(shownWhole(share, last));
    ASSERT_TRUE(tabTo(QStringLiteral("shareOpen"), 6));
    EXPECT_TRUE(MainScreen::waitFor([&] { return shownWhole(share, last); }));
    EXPECT_TRUE(markedAsFocused());

    auto *sheet = screen->sheet(share);
    const double medium = sheet->property("height").toDouble();
    QQuickItem *grip = screen->inSheet(share, QStringLiteral("sheetDragStrip"));
    ASSERT_NE(grip, nullptr);
    const QPoint from = MainScreen::centre(grip);
    screen->drag(main_screen::Pointer::Mouse, from, from - QPoint(0, 200));
    EXPECT_TRUE(MainScreen::waitFor([&] { return sheet->property("height").toDouble() > medium + 150; }));
    letMainQueueRun(0.5);
    EXPECT_GT(sheet->property("height").toDouble(), medium + 150);
    for (const char *row : {"shareCopy", "shareSave", "shareOpen"})
        EXPECT_TRUE(shownWhole(share, screen->inSheet(share, QString::fromLatin1(row)))) << row;
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Return on "Next" of the second tips page hides it; the keyboard goes on to "Close", shown in its place, marked.
TEST_F(MainScreenKeyboard, NextHandsTheKeyboardToCloseOnTheLastTipsPage)
{
    PublicSettings::shared().setHideOnboarding(false);
    open();
    app::TipsView *tips = screen->content().tipsView();
    ASSERT_TRUE(tabTo(QStringLiteral("tipsView.next")));
    for (int page = 1; page <= 2; ++page) {
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(MainScreen::waitFor([tips, page] { return tips->page() == page; }));
    }
    EXPECT_EQ(focused().toStdString(), "tipsView.close");
    EXPECT_TRUE(markedAsFocused());
    screen->key(Qt::Key_Backtab);
    EXPECT_EQ(focused().toStdString(), "tipsView.prev");
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

class SizedKeyboard : public MainScreenKeyboard, public ::testing::WithParamInterface<QSize> {};

// The rings of the tips' buttons, and of the last history row scrolled to by Tab, are drawn whole; in the smallest
// window, the tips' last page grows its card and the rows move while the keyboard is on them.
TEST_P(SizedKeyboard, FocusMarksAreDrawnWhole)
{
    PublicSettings::shared().setHideOnboarding(false);
    fill(0, 20);
    {
        open(GetParam());
        app::TipsView *tips = screen->content().tipsView();
        ASSERT_TRUE(tabTo(QStringLiteral("tipsView.next")));
        EXPECT_TRUE(markWhole());
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(MainScreen::waitFor([tips] { return tips->page() == 1; }));
        screen->key(Qt::Key_Backtab);
        ASSERT_EQ(focused().toStdString(), "tipsView.prev");
        EXPECT_TRUE(markWhole());
        screen->key(Qt::Key_Tab);
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(MainScreen::waitFor([tips] { return tips->page() == 2; }));
        ASSERT_TRUE(tabTo(QStringLiteral("tipsView.close")));
        EXPECT_TRUE(MainScreen::waitFor([&] { return markWhole(); }));

        ASSERT_TRUE(tabTo(QStringLiteral("historyRow19")));
        auto *scroll = item(QStringLiteral("contentScrollView"));
        EXPECT_TRUE(MainScreen::waitFor([&] { return !scroll->property("moving").toBool() && markWhole(); }));
        EXPECT_TRUE(markWhole());
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedKeyboard, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

// After the clear-all alert's "Delete" the clear button is disabled: the keyboard goes on to a control that takes
// it, marked.
TEST_F(MainScreenKeyboard, AfterClearingTheKeyboardGoesOnFromTheDisabledButton)
{
    fill(1, 3);
    open();
    ASSERT_TRUE(tabTo(QStringLiteral("clearHistoryButton")));
    screen->key(Qt::Key_Space);
    ASSERT_TRUE(MainScreen::waitFor([&] { return alertOpen(); }));
    screen->key(Qt::Key_Tab);
    screen->key(Qt::Key_Space);
    screens::HistoryListView *history = screen->content().historyList();
    ASSERT_TRUE(MainScreen::waitFor([&] { return history->histories()->count() == 0 && alertClosed(); }));
    EXPECT_TRUE(MainScreen::waitFor([&] { return focusItem() && focusItem()->isEnabled() && markedAsFocused(); }))
        << focused().toStdString();
    EXPECT_TRUE(markedAsFocused());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The list follows the keyboard only: a mouse user who scrolled down, opened a row and closed it by a click keeps
// the place, though the keyboard had been in the list.
TEST_F(MainScreenKeyboard, TheListScrollsToTheFocusOnlyWhenTheKeyboardMovedIt)
{
    PublicSettings::shared().setMoveButtonsToBottom(true);
    fill(0, 20);
    open();
    screen->key(Qt::Key_Tab);
    ASSERT_EQ(focused().toStdString(), "favoriteListView.settings");
    auto *scroll = item(QStringLiteral("contentScrollView"));
    QQuickItem *row = item(QStringLiteral("historyRow19"));
    const QRectF window(0, 0, screen->window()->width(), screen->window()->height() - 150);
    for (int i = 0; i < 10 && !window.contains(frame(row)); ++i) {
        const QPoint from(screen->window()->width() / 2, screen->window()->height() / 2);
        screen->drag(main_screen::Pointer::Mouse, from, from - QPoint(0, 300));
        ASSERT_TRUE(MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }));
    }
    ASSERT_TRUE(window.contains(frame(row)));
    const double scrolled = scroll->property("contentY").toDouble();
    screen->click(row);
    const QString detail = QStringLiteral("historyDetailSheet");
    ASSERT_TRUE(screen->waitForSheet(detail));
    // A click on the dimmed window above the sheet.
    QTest::mouseClick(screen->window(), Qt::LeftButton, Qt::NoModifier, QPoint(screen->window()->width() / 2, 4));
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(detail); }));
    letMainQueueRun(0.5);
    EXPECT_EQ(scroll->property("contentY").toDouble(), scrolled);
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The star of a history entry's sheet makes the entry a favourite, and its row goes; when the sheet closes, the
// keyboard is on the favourite's new row.
TEST_F(MainScreenKeyboard, AfterTheStarTheKeyboardIsOnTheNewFavourite)
{
    fill(1, 2);
    open();
    ASSERT_TRUE(openFirstHistoryRow()); // "history 1"
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteRow"), 12));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("titlePrompt")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->content().favoriteList()->favorites()->count() == 2; }));
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(QStringLiteral("titlePrompt")); }));
    const QString detail = QStringLiteral("historyDetailSheet");
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(detail); }));
    EXPECT_EQ(focused().toStdString(), "favoriteSlot0");
    QObject *row = focusItem() ? focusItem()->property("view").value<QObject *>() : nullptr;
    EXPECT_EQ(row ? row->property("url").toString() : QString(), QStringLiteral("history 1"));
    EXPECT_TRUE(markedAsFocused());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace

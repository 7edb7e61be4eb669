#include "app/main/MainScreenFixture.h"

#include "app/importbar/TopButtonsView.h"
#include "platform/camera/CameraSystem.h"
#include "platform/ui/Pasteboard.h"
#include "records/settings/PublicSettings.h"
#include "screens/favorites/FavoriteList18.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/history/HistoryListView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;
using main_screen::Pointer;

// The main screen in its window over the sandboxed store, its favourites titled, and the pasteboard a memory one.
class MainScreenWindow : public MainScreenTest {
protected:
    MainScreenWindow()
        : pasteboard(std::make_shared<platform::MemoryPasteboard>())
    {
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
    }
    ~MainScreenWindow() override
    {
        screen.reset();
        platform::Pasteboard::setGeneral(previousPasteboard);
    }

    void fill(int favorites, int histories) { MainScreenTest::fill(favorites, histories, true); }

    double scrolled() const { return item(QStringLiteral("contentScrollView"))->property("contentY").toDouble(); }
    bool scrolling() const { return item(QStringLiteral("contentScrollView"))->property("moving").toBool(); }

    std::shared_ptr<platform::MemoryPasteboard> pasteboard;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
};

enum class Start { Favorites, Tips, History };

class VerticalDrag : public MainScreenWindow, public ::testing::WithParamInterface<std::tuple<Start, Pointer>> {};

// A vertical drag scrolls the main screen wherever it starts: the favourites' reorder gesture and the tips' swipe
// run beside the scroll view's own, and neither reorders nor turns a page.
TEST_P(VerticalDrag, ScrollsTheMainScreenAndChangesNothingElse)
{
    const auto [start, pointer] = GetParam();
    // Each start place in view, with more below it than the window shows.
    PublicSettings::shared().setHideOnboarding(start != Start::Tips);
    fill(start == Start::History ? 1 : 8, 20);
    const QStringList order = storedFavoriteOrder();
    open();

    const QString startName = start == Start::Favorites ? QStringLiteral("favoriteSlot1")
                              : start == Start::Tips    ? QStringLiteral("tipsCard")
                                                        : QStringLiteral("historyRow1");
    QQuickItem *startItem = item(startName);
    ASSERT_NE(startItem, nullptr);
    const QPoint from = MainScreen::centre(startItem);
    ASSERT_LT(from.y(), screen->window()->height() - 40);
    ASSERT_EQ(scrolled(), 0);

    screen->drag(pointer, from, from - QPoint(0, 300));
    EXPECT_GT(scrolled(), 150);
    EXPECT_TRUE(MainScreen::waitFor([this] { return !scrolling(); }));

    letMainQueueRun(0.5);
    if (start == Start::Tips) {
        EXPECT_EQ(screen->content().tipsView()->page(), 0);
    }
    EXPECT_FALSE(screen->content().scrollDisabled());
    EXPECT_EQ(screen->content().favoriteList()->list18()->draggingItem(), nullptr);
    EXPECT_FALSE(screen->content().favoriteList()->isPresentedDetailSheet());
    EXPECT_FALSE(screen->content().historyList()->isPresentedDetailSheet());
    EXPECT_TRUE(screen->waitForSave());
    EXPECT_EQ(storedFavoriteOrder(), order);
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    StartAndPointer, VerticalDrag,
    ::testing::Combine(::testing::Values(Start::Favorites, Start::Tips, Start::History),
                       ::testing::Values(Pointer::Mouse, Pointer::Touch)),
    [](const auto &info) {
        const Start start = std::get<0>(info.param);
        return std::string(start == Start::Favorites ? "Favorites" : start == Start::Tips ? "Tips" : "History") +
               main_screen::pointerName(std::get<1>(info.param));
    });

class PointerInput : public MainScreenWindow, public ::testing::WithParamInterface<Pointer> {};

// Press and hold a favourite, drag it two slots down and let go: the screen does not scroll meanwhile, and the
// store holds the new order.
TEST_P(PointerInput, HoldAndDragReordersTheStoredFavorites)
{
    fill(4, 12);
    open();
    screens::FavoriteList18 *list = screen->content().favoriteList()->list18();
    QQuickItem *first = item(QStringLiteral("favoriteSlot0"));
    ASSERT_NE(first, nullptr);
    const double slot = first->height() + 18;
    const QPoint from = MainScreen::centre(first);

    screen->press(GetParam(), from);
    ASSERT_TRUE(MainScreen::waitFor([list] { return list->draggingItem() != nullptr; }));
    EXPECT_TRUE(screen->content().scrollDisabled());
    EXPECT_FALSE(item(QStringLiteral("contentScrollView"))->property("interactive").toBool());
    screen->moveTo(GetParam(), from + QPoint(0, int(2 * slot + 4)));
    screen->release(GetParam());
    ASSERT_TRUE(MainScreen::waitFor([list] { return list->draggingItem() == nullptr; }));
    EXPECT_FALSE(screen->content().scrollDisabled());
    EXPECT_EQ(scrolled(), 0);
    EXPECT_FALSE(screen->content().favoriteList()->isPresentedDetailSheet()); // a hold is no tap

    EXPECT_TRUE(screen->waitForSave());
    EXPECT_EQ(storedFavoriteOrder(), (QStringList{"f1", "f2", "f0", "f3"}));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Drags on the tips card: sideways they turn the page, a little straight down counts as to the left, one that
// goes further than 30 points up or down turns nothing; the import page highlights the import bar.
TEST_P(PointerInput, DragsOnTheTipsSwipe)
{
    PublicSettings::shared().setHideOnboarding(false);
    open();
    app::TipsView *tips = screen->content().tipsView();
    const struct {
        QPoint by;
        int page;
    } drags[] = {{{-120, 10}, 1}, {{-120, 45}, 1}, {{120, -5}, 0}, {{0, 20}, 1}};
    for (const auto &drag : drags) {
        QQuickItem *card = item(QStringLiteral("tipsCard"));
        ASSERT_NE(card, nullptr);
        const QPoint from = card->mapToScene(QPointF(card->width() / 2, 40)).toPoint();
        screen->drag(GetParam(), from, from + drag.by);
        letMainQueueRun(2 * app::TipsView::pageChangeDelay); // the page change a drag schedules has run
        EXPECT_EQ(tips->page(), drag.page) << drag.by.x() << ", " << drag.by.y();
        EXPECT_TRUE(MainScreen::waitFor([this] { return !scrolling(); }));
    }
    EXPECT_TRUE(screen->content().topButtons()->highlight());
    EXPECT_EQ(scrolled(), 0);
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A history row swiped to the left past the delete mark leaves the list and, after the store's automatic save,
// the store; a tap on what is then the first row opens its sheet.
TEST_P(PointerInput, SwipingAHistoryRowAwayDeletesItsEntryFromTheStore)
{
    addHistory(QStringLiteral("https://github.com/orvanek"));
    addHistory(QStringLiteral("https://t.me/orvanek"));
    addHistory(QStringLiteral("swipe me away"));
    main().save();
    open();
    QQuickItem *row = item(QStringLiteral("historyRow0"));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(screen->content().historyList()->histories()->resultsAs<History>()[0]->url(),
              QStringLiteral("swipe me away"));
    const QPoint start = row->mapToScene(QPointF(row->width() - 60, row->height() / 2)).toPoint();
    screen->drag(GetParam(), start, start - QPoint(260, 0));
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->content().historyList()->histories()->count() == 2; }));
    EXPECT_TRUE(screen->waitForSave());
    QStringList stored;
    platform::store::ModelContext reader(DataModel::shared().modelContainer());
    for (const History *history : reader.fetch<History>())
        stored << history->url();
    EXPECT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored.contains(QStringLiteral("swipe me away")));
    EXPECT_EQ(scrolled(), 0);

    screen->click(item(QStringLiteral("historyRow0")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->content().historyList()->isPresentedDetailSheet(); }));
    EXPECT_EQ(screen->content().historyList()->selectedHistory()->url(), QStringLiteral("https://t.me/orvanek"));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PointerInput, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto &info) { return main_screen::pointerName(info.param); });

// A click on the paste button stores the clipboard's text and opens it; moving the buttons to the bottom moves the
// bar below the scroll area.
TEST_F(MainScreenWindow, ThePasteButtonStoresTheClipboardAndTheBarMoves)
{
    open();
    pasteboard->setString(QStringLiteral("clicked in"));
    screen->click(item(QStringLiteral("pasteButton")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->content().historyList()->isPresentedDetailSheet(); }));
    EXPECT_TRUE(screen->waitForSave());
    QStringList stored;
    platform::store::ModelContext reader(DataModel::shared().modelContainer());
    for (const History *history : reader.fetch<History>())
        stored << history->url();
    EXPECT_EQ(stored, QStringList{"clicked in"});

    auto *bar = item(QStringLiteral("topButtonsView"));
    auto *scrollArea = item(QStringLiteral("scrollArea"));
    ASSERT_TRUE(bar && scrollArea);
    EXPECT_LT(bar->y(), scrollArea->y());
    PublicSettings::shared().setMoveButtonsToBottom(true);
    EXPECT_TRUE(MainScreen::waitFor([&] { return bar->y() > scrollArea->y() + scrollArea->height() - 1; }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

class LongPaste : public MainScreenWindow, public ::testing::WithParamInterface<QSize> {};

// The clipboard, filled as another program fills it, holds a text longer than the programs take in: the paste says so
// in a message that fits the window, and stores and opens nothing. A text of exactly the bound is stored and shown.
TEST_P(LongPaste, ATextOverTheBoundIsRefusedWithAMessageAndOneAtTheBoundIsTaken)
{
    open(GetParam());
    platform::Pasteboard::setGeneral(std::make_shared<platform::SystemPasteboard>());
    const qsizetype bound = DataModel::maximumTextLength;
    screens::ActionResultView *toast = screen->content().tooLongToast();
    screens::HistoryListView *history = screen->content().historyList();

    QGuiApplication::clipboard()->setText(QString(bound + 1, QLatin1Char('x')));
    screen->click(item(QStringLiteral("pasteButton")));
    ASSERT_TRUE(MainScreen::waitFor([toast] { return toast->isPresented(); }));
    QQuickItem *message = nullptr;
    for (QQuickItem *text : item(QStringLiteral("tooLongToast"))->findChildren<QQuickItem *>(QStringLiteral("toastText")))
        message = text;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("Too long to paste: a code's text has at most 1,048,576 characters"));
    const QRectF shown = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
    EXPECT_TRUE(QRectF(0, 0, screen->window()->width(), screen->window()->height()).contains(shown));
    letMainQueueRun(0.3);
    EXPECT_FALSE(history->isPresentedDetailSheet());
    EXPECT_TRUE(storedHistory().isEmpty());
    ASSERT_TRUE(MainScreen::waitFor([toast] { return !toast->isPresented(); }));

    const QString longest(bound, QLatin1Char('y'));
    QGuiApplication::clipboard()->setText(longest);
    screen->click(item(QStringLiteral("pasteButton")));
    ASSERT_TRUE(MainScreen::waitFor([history] { return history->isPresentedDetailSheet(); }));
    EXPECT_TRUE(screen->waitForSave());
    const QStringList stored = storedHistory();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first() == longest) << "a text of " << stored.first().size() << " characters was stored";
    EXPECT_FALSE(toast->isPresented());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LongPaste, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

// In a wide window the column keeps to 500 points; the scroll area fades over the column's first and last 30
// points across and over the 40 points above and below it.
TEST_F(MainScreenWindow, TheScrollAreaFadesAtTheEdgesOfTheColumn)
{
    fill(1, 3);
    screen = std::make_unique<MainScreen>(sandbox, environment, main(), QSize(900, 900));
    ASSERT_TRUE(screen->ready());
    const auto frame = [this](const QString &name) {
        QQuickItem *found = item(name);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
    };
    const QRectF column = frame(QStringLiteral("contentColumn"));
    const QRectF area = frame(QStringLiteral("scrollArea"));
    const QRectF leading = frame(QStringLiteral("leadingEdgeFade"));
    const QRectF trailing = frame(QStringLiteral("trailingEdgeFade"));
    EXPECT_EQ(column.width(), 500);
    EXPECT_EQ(leading, QRectF(column.left(), area.top() - 40, 30, area.height() + 80));
    EXPECT_EQ(trailing, QRectF(column.right() - 30, area.top() - 40, 30, area.height() + 80));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Deleting the last code while there are no favourites animates the layout's change; deleting one of several
// does not.
TEST_F(MainScreenWindow, TheLayoutAnimatesWhenBothListsBecomeEmpty)
{
    fill(0, 2);
    open();
    QObject *animation = screen->find<QObject>(QStringLiteral("historyHeightAnimation"));
    ASSERT_NE(animation, nullptr);
    // At each change: whether the layout animates, and whether the history's height follows with an animation.
    QList<std::pair<bool, bool>> animating;
    QObject::connect(&screen->content(), &app::ContentView::animatesLayoutChanged, animation, [&] {
        animating.append({screen->content().animatesLayout(), animation->property("enabled").toBool()});
    });
    const QList<History *> histories = main().fetch<History>();
    ASSERT_EQ(histories.size(), 2);

    main().deleteModel(histories[0]);
    ASSERT_TRUE(MainScreen::waitFor([this] { return !screen->find<QQuickItem>(QStringLiteral("historyRow1")); }));
    letMainQueueRun(app::ContentView::defaultAnimationDuration);
    EXPECT_TRUE(animating.isEmpty());
    EXPECT_FALSE(animation->property("enabled").toBool());

    main().deleteModel(histories[1]);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->content().bothEmpty() && animating.size() == 2; }));
    EXPECT_EQ(animating, (QList<std::pair<bool, bool>>{{true, true}, {false, false}}));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The sheets of the main screen.
class MainScreenSheets : public MainScreenWindow {
protected:
    // The item is shown and lies inside the window.
    bool onScreen(const QQuickItem *shown) const
    {
        if (!shown || !shown->isVisible() || shown->opacity() == 0 || shown->width() <= 0 || shown->height() <= 0)
            return false;
        const QRectF frame = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return QRectF(0, 0, screen->window()->width(), screen->window()->height()).contains(frame);
    }
};

// The settings and the scanner open in sheets that show the drag indicator by which they are pulled down.
TEST_F(MainScreenSheets, TheSettingsAndTheScannerSheetsShowTheirDragIndicator)
{
    open();
    screen->click(item(QStringLiteral("favoriteListView.settings")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetOpen(QStringLiteral("settingsSheet")); }));
    EXPECT_TRUE(onScreen(screen->inSheet(QStringLiteral("settingsSheet"), QStringLiteral("sheetDragIndicator"))));
    // The settings screen closes its own sheet through its environment.
    screen->content().settingsView()->environment()->dismiss();
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("settingsSheet")); }));
    EXPECT_FALSE(screen->content().isPresentingSettings());
    EXPECT_EQ(screen->content().settingsView(), nullptr);

    screen->click(item(QStringLiteral("scanButton")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetOpen(QStringLiteral("scannerSheet")); }));
    EXPECT_TRUE(onScreen(screen->inSheet(QStringLiteral("scannerSheet"), QStringLiteral("sheetDragIndicator"))));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// After a sheet opened over the settings (the CSV export's share sheet) closes, the keyboard is the settings' again:
// Escape closes them.
TEST_F(MainScreenSheets, EscapeClosesTheSettingsAfterTheSheetOverThemCloses)
{
    fill(1, 1);
    open();
    screen->click(item(QStringLiteral("favoriteListView.settings")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetOpen(QStringLiteral("settingsSheet")); }));
    QQuickItem *exportRow = screen->inSheet(QStringLiteral("settingsSheet"), QStringLiteral("exportRow"));
    ASSERT_TRUE(onScreen(exportRow));
    screen->click(exportRow);
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetOpen(QStringLiteral("activitySheet")); }));

    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(screen->content().isPresentingSettings());
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(MainScreen::waitFor([this] { return !screen->content().isPresentingSettings(); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Without a camera the scanner sheet says so where the picture would be, under its drag indicator, and closes by
// the keyboard; in the smallest window too.
TEST_F(MainScreenSheets, WithoutACameraTheScannerSaysSo)
{
    const auto previousCameras = platform::CameraSystem::setShared(std::make_shared<platform::StaticCameraSystem>());
    const auto restore = qScopeGuard([&] {
        screen.reset();
        platform::CameraSystem::setShared(previousCameras);
    });
    for (const QSize size : {QSize(390, 844), QSize(320, 480)}) {
        SCOPED_TRACE(size.width());
        open(size);
        screen->click(item(QStringLiteral("scanButton")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("scannerSheet")));
        QQuickItem *message = screen->inSheet(QStringLiteral("scannerSheet"), QStringLiteral("permissionText"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(MainScreen::waitFor([&] { return onScreen(message); }));
        EXPECT_EQ(message->property("text").toString().toStdString(), "No camera found");
        EXPECT_LE(message->property("contentWidth").toDouble(), message->width());
        EXPECT_TRUE(onScreen(screen->inSheet(QStringLiteral("scannerSheet"), QStringLiteral("permissionSymbol"))));
        EXPECT_TRUE(onScreen(screen->inSheet(QStringLiteral("scannerSheet"), QStringLiteral("sheetDragIndicator"))));
        EXPECT_FALSE(onScreen(screen->inSheet(QStringLiteral("scannerSheet"), QStringLiteral("viewfinder"))));

        screen->key(Qt::Key_Escape);
        EXPECT_TRUE(MainScreen::waitFor([this] { return !screen->content().topButtons()->isPresentingScanner(); }));
        EXPECT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("scannerSheet")); }));
        EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
        screen.reset();
    }
}

// A row's detail sheet opened after another's lets the other's screen go without a word from its bindings.
TEST_F(MainScreenSheets, TheDetailSheetOfASecondRowLetsTheFirstGoQuietly)
{
    fill(2, 2);
    open();
    screens::FavoriteListView *favorites = screen->content().favoriteList();
    screens::HistoryListView *history = screen->content().historyList();
    const struct {
        const char *first;
        const char *second;
        const char *sheet;
    } lists[] = {
        {"favoriteSlot0", "favoriteSlot1", "favoriteDetailSheet"},
        {"historyRow0", "historyRow1", "historyDetailSheet"},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.sheet);
        const QString sheet = QString::fromLatin1(list.sheet);
        const auto shown = [&]() -> QObject * {
            return sheet.startsWith(QLatin1String("favorite")) ? static_cast<QObject *>(favorites->favoriteDetailSheet())
                                                               : history->detailView();
        };
        screen->click(item(QString::fromLatin1(list.first)));
        ASSERT_TRUE(screen->waitForSheet(sheet));
        const QPointer<QObject> firstScreen = shown();
        ASSERT_NE(firstScreen, nullptr);
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(sheet); }));

        screen->click(item(QString::fromLatin1(list.second)));
        ASSERT_TRUE(screen->waitForSheet(sheet));
        EXPECT_NE(shown(), firstScreen);
        EXPECT_TRUE(MainScreen::waitFor([&] { return firstScreen.isNull(); }));
        letMainQueueRun(0.1);
        EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(sheet); }));
    }
}

} // namespace

#include "app/main/MainScreenKeyboard.h"

#include "app/tips/TipsView.h"
#include "platform/services/URLOpener.h"
#include "records/settings/PublicSettings.h"
#include "screens/detail/QRDetailView.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/history/HistoryListView.h"

#include <QFont>
#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenKeyboard;

// The sheets, the buttons' answers and the main list, by wheel, keys and clicks, in a window of either size; the
// desktop's opener is a recorder that answers as the test says.
class SheetsInWindow : public MainScreenKeyboard, public ::testing::WithParamInterface<QSize> {
protected:
    SheetsInWindow()
        : opener(std::make_shared<platform::URLOpenerRecorder>())
    {
        previousOpener = platform::URLOpener::setShared(opener);
    }
    ~SheetsInWindow() override
    {
        screen.reset();
        platform::URLOpener::setShared(previousOpener);
    }

    QSize size() const { return GetParam(); }
    QRectF windowRect() const { return QRectF(0, 0, screen->window()->width(), screen->window()->height()); }

    // The share sheet of the only history entry, opened by the keyboard from its detail sheet.
    void openShareSheet(const QString &text)
    {
        addHistory(text);
        main().save();
        open(size());
        ASSERT_TRUE(openFirstHistoryRow());
        ASSERT_TRUE(tabTo(QStringLiteral("shareRow"), 12));
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(screen->waitForSheet(share));
        ASSERT_TRUE(MainScreen::waitFor([this] { return !QQuickTest::qIsPolishScheduled(screen->window()); }));
    }
    // The settings' export sheet, opened by clicks.
    void openExportSheet()
    {
        open(size());
        screen->click(item(QStringLiteral("favoriteListView.settings")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
        screen->click(screen->inSheet(QStringLiteral("settingsSheet"), QStringLiteral("exportRow")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("activitySheet")));
        ASSERT_TRUE(MainScreen::waitFor([this] { return !QQuickTest::qIsPolishScheduled(screen->window()); }));
    }
    QQuickItem *inShare(const QString &name, const QString &sheet = QStringLiteral("shareSheet")) const
    {
        QQuickItem *found = screen->inSheet(sheet, name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Whether the window draws the item above the other: by z, then by order, where their branches part.
    static bool drawnAbove(const QQuickItem *item, const QQuickItem *other)
    {
        QList<const QQuickItem *> branch;
        for (const QQuickItem *it = item; it; it = it->parentItem())
            branch.prepend(it);
        QList<const QQuickItem *> otherBranch;
        for (const QQuickItem *it = other; it; it = it->parentItem())
            otherBranch.prepend(it);
        qsizetype parting = 0;
        while (parting < branch.size() && parting < otherBranch.size() && branch[parting] == otherBranch[parting])
            ++parting;
        if (parting == 0 || parting >= branch.size() || parting >= otherBranch.size())
            return false;
        const QQuickItem *mine = branch[parting], *theirs = otherBranch[parting];
        if (mine->z() != theirs->z())
            return mine->z() > theirs->z();
        const QList<QQuickItem *> siblings = mine->parentItem()->childItems();
        return siblings.indexOf(const_cast<QQuickItem *>(mine)) > siblings.indexOf(const_cast<QQuickItem *>(theirs));
    }
    bool settled(const QString &sheet) const
    {
        QQuickItem *scroll = screen->inSheet(sheet, QStringLiteral("shareScroll"));
        return scroll && !scroll->property("moving").toBool() && !QQuickTest::qIsPolishScheduled(screen->window());
    }

    const QString share = QStringLiteral("shareSheet");
    std::shared_ptr<platform::URLOpenerRecorder> opener;
    std::shared_ptr<platform::URLOpener> previousOpener;
};

// The wheel turned over a share sheet at half height lifts it, as a drag on its grip does, and scrolls it on until
// every row shows whole: the detail sheet's share sheet, and the settings' export sheet.
TEST_P(SheetsInWindow, TheWheelLiftsAndScrollsTheShareSheets)
{
    for (const char *which : {"detail", "export"}) {
        SCOPED_TRACE(which);
        screen.reset();
        const QString sheetName = QByteArray(which) == "detail" ? share : QStringLiteral("activitySheet");
        if (sheetName == share)
            ASSERT_NO_FATAL_FAILURE(openShareSheet(QStringLiteral("https://example.org/a/page/with/a/long/path")));
        else
            ASSERT_NO_FATAL_FAILURE(openExportSheet());
        QObject *sheet = screen->sheet(sheetName);
        const double medium = sheet->property("height").toDouble();
        ASSERT_NEAR(medium, std::round(size().height() / 2.0), 1);
        QQuickItem *scroll = inShare(QStringLiteral("shareScroll"), sheetName);
        ASSERT_NE(scroll, nullptr);
        const auto everyRowWhole = [&] {
            for (const char *row : {"shareCopy", "shareSave", "shareOpen"})
                if (!shownWhole(sheetName, screen->inSheet(sheetName, QString::fromLatin1(row))))
                    return false;
            return true;
        };
        // The first notch lifts the sheet, whether or not its rows fit.
        for (int notch = 0; notch < 6 && (notch == 0 || !everyRowWhole()); ++notch) {
            screen->wheel(MainScreen::centre(scroll));
            ASSERT_TRUE(MainScreen::waitFor([&] { return settled(sheetName); }));
        }
        EXPECT_TRUE(MainScreen::waitFor([&] { return sheet->property("height").toDouble() > medium + 150; }))
            << sheet->property("height").toDouble();
        EXPECT_TRUE(MainScreen::waitFor(everyRowWhole));
        EXPECT_TRUE(screen->isSheetOpen(sheetName));
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// "No application could open it" appears below the last row: the sheet brings it into view, whole.
TEST_P(SheetsInWindow, AShareSheetsMessageIsBroughtIntoView)
{
    opener->answer = false;
    ASSERT_NO_FATAL_FAILURE(openShareSheet(QStringLiteral("https://example.org/a/page/with/a/long/path")));
    ASSERT_TRUE(tabTo(QStringLiteral("shareOpen"), 6));
    screen->key(Qt::Key_Return);
    QQuickItem *failure = nullptr;
    ASSERT_TRUE(MainScreen::waitFor([&] {
        failure = screen->inSheet(share, QStringLiteral("shareFailure"));
        return failure && failure->isVisible();
    }));
    EXPECT_EQ(failure->property("text").toString().toStdString(), "No application could open it");
    EXPECT_TRUE(MainScreen::waitFor([&] { return settled(share) && shownWhole(share, failure); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Every row's text lies inside its row, wrapped, and the ring of the row that has the keyboard is drawn whole.
TEST_P(SheetsInWindow, AShareRowsTextStaysInsideItsRowAndRing)
{
    ASSERT_NO_FATAL_FAILURE(openShareSheet(QStringLiteral("https://example.org/menu")));
    for (const char *name : {"shareCopy", "shareSave", "shareOpen"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tabTo(QString::fromLatin1(name), 6));
        QQuickItem *row = focusItem();
        auto *text = row->findChild<QQuickItem *>(QString::fromLatin1(name) + QStringLiteral("Text"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(MainScreen::waitFor([&] { return settled(share) && markWhole(); })) << markWhole();
        EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 0.5);
        EXPECT_FALSE(text->property("truncated").toBool());
        EXPECT_TRUE(frame(row).contains(frame(text)));
        EXPECT_LE(text->property("contentHeight").toDouble(), text->height() + 0.5);
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The share sheet opens the same way each time: no row has the keyboard, and the first Tab reaches its first row,
// however the last opening ended.
TEST_P(SheetsInWindow, TheShareSheetStartsTheSameWayEveryTime)
{
    ASSERT_NO_FATAL_FAILURE(openShareSheet(QStringLiteral("https://example.org/menu")));
    QString atOpening = focused();
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(focused(), atOpening);
        EXPECT_TRUE(drawnFocusMarks().isEmpty());
        screen->key(Qt::Key_Tab);
        EXPECT_EQ(focused().toStdString(), "shareCopy");
        ASSERT_TRUE(tabTo(opening == 1 ? QStringLiteral("shareSave") : QStringLiteral("shareOpen"), 6));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(share); }));
        ASSERT_EQ(focused().toStdString(), "shareRow");
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(screen->waitForSheet(share));
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The tips' Close hands the keyboard on to the next control, marked.
TEST_P(SheetsInWindow, TheTipsCloseHandsTheKeyboardOn)
{
    PublicSettings::shared().setHideOnboarding(false);
    fill(1, 1);
    open(size());
    app::TipsView *tips = screen->content().tipsView();
    ASSERT_TRUE(tabTo(QStringLiteral("tipsView.next")));
    for (int page = 1; page <= 2; ++page) {
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(MainScreen::waitFor([tips, page] { return tips->page() == page; }));
    }
    ASSERT_EQ(focused().toStdString(), "tipsView.close");
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->content().tipsView() == nullptr; }));
    EXPECT_TRUE(MainScreen::waitFor([this] { return focused() == QLatin1String("favoriteListView.settings"); }))
        << focused().toStdString();
    EXPECT_TRUE(markedAsFocused());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Page Up and Down, Home and End and the arrows move the main list as they move the sheets, from the start and from
// a row that has the keyboard; the list does not pull the row back into view.
TEST_P(SheetsInWindow, TheScrollKeysMoveTheMainList)
{
    fill(2, 30);
    open(size());
    auto *scroll = item(QStringLiteral("contentScrollView"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->property("contentHeight").toDouble() - scroll->height(), scroll->height());
    for (const bool fromRow : {false, true}) {
        SCOPED_TRACE(fromRow ? "from a row" : "from the start");
        if (fromRow) {
            ASSERT_TRUE(tabTo(QStringLiteral("historyRow0")));
        }
        walkScrollKeys(scroll);
        if (fromRow) {
            EXPECT_EQ(focused().toStdString(), "historyRow0");
        }
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// What the detail sheet's rows say of a code: a text too long for an image offers no image to save or show, and Open
// Link on plain words says it is no link without asking the desktop.
TEST_P(SheetsInWindow, TheDetailSheetsRowsSayWhatTheyCanDo)
{
    addHistory(QString(4000, QLatin1Char('w')));
    addHistory(QStringLiteral("Meeting at 10 in room B"));
    main().save();
    open(size());
    const QString detail = QStringLiteral("historyDetailSheet");
    QStringList seen;
    const auto watchToasts = [&] {
        screens::QRDetailView *view = screen->content().historyList()->detailView();
        ASSERT_NE(view, nullptr);
        for (screens::ActionResultView *toast : view->toasts())
            QObject::connect(toast, &screens::ActionResultView::isPresentedChanged, toast, [&seen, toast] {
                if (toast->isPresented())
                    seen << toast->text();
            });
    };

    // The plain words, listed first: Open Link by Return.
    ASSERT_TRUE(openFirstHistoryRow());
    ASSERT_NO_FATAL_FAILURE(watchToasts());
    ASSERT_TRUE(tabTo(QStringLiteral("openLinkRow"), 12));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Not a valid link")});
    EXPECT_TRUE(opener->opened.empty());
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(detail); }));

    // The long text: both image rows are off, passed over by Tab, and a click on them does nothing.
    seen.clear();
    ASSERT_TRUE(tabTo(QStringLiteral("historyRow1")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(detail));
    ASSERT_NO_FATAL_FAILURE(watchToasts());
    QQuickItem *saveImage = screen->inSheet(detail, QStringLiteral("saveImageRow"));
    QQuickItem *liveActivity = screen->inSheet(detail, QStringLiteral("liveActivityRow"));
    ASSERT_TRUE(saveImage && liveActivity);
    EXPECT_FALSE(saveImage->isEnabled());
    EXPECT_FALSE(liveActivity->isEnabled());
    QStringList reached;
    for (int i = 0; i < 12; ++i) {
        screen->key(Qt::Key_Tab);
        reached << focused();
    }
    EXPECT_FALSE(reached.contains(QStringLiteral("saveImageRow"))) << reached.join(' ').toStdString();
    EXPECT_FALSE(reached.contains(QStringLiteral("liveActivityRow")));
    screen->key(Qt::Key_End);
    EXPECT_TRUE(MainScreen::waitFor([&] { return shownWhole(detail, saveImage) && shownWhole(detail, liveActivity); }));
    screen->click(saveImage);
    screen->click(liveActivity);
    letMainQueueRun(1.5);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(sandbox.consoleLines().filter(QStringLiteral("no data")).isEmpty());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Each link of the settings that no application could open says so, over the sheet it is in.
TEST_P(SheetsInWindow, TheSettingsLinksSayWhenNothingCouldOpenThem)
{
    opener->answer = false;
    const struct {
        const char *link;
        const char *through; // the row of the settings that opens the link's sheet, if any
        const char *sheet;
    } links[] = {
        {"makerRow", nullptr, nullptr},
        {"billboardRow0", nullptr, nullptr},
        {"projectRow0", "acknowledgmentsRow", "acknowledgmentsSheet"},
        {"shareTheAppStore", "shareRow", "shareTheAppSheet"},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.link);
        screen.reset();
        open(size());
        ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
        if (link.through) {
            ASSERT_TRUE(tabTo(QString::fromLatin1(link.through), 30));
            screen->key(Qt::Key_Return);
            ASSERT_TRUE(screen->waitForSheet(QString::fromLatin1(link.sheet)));
        }
        ASSERT_TRUE(tabTo(QString::fromLatin1(link.link), 30));
        const size_t before = opener->opened.size();
        screen->key(Qt::Key_Return);
        ASSERT_TRUE(MainScreen::waitFor([&] { return opener->opened.size() == before + 1; }));
        auto *toast = screen->find<QQuickItem>(QStringLiteral("openFailedToast"));
        ASSERT_NE(toast, nullptr);
        auto *card = toast->findChild<QQuickItem *>(QStringLiteral("toastCard"));
        auto *text = toast->findChild<QQuickItem *>(QStringLiteral("toastText"));
        ASSERT_TRUE(card && text);
        EXPECT_TRUE(MainScreen::waitFor([&] { return card->isVisible() && card->opacity() == 1; }));
        EXPECT_EQ(text->property("text").toString().toStdString(), "No application could open it");
        const QString over = QString::fromLatin1(link.sheet ? link.sheet : "settingsSheet");
        auto *sheet = screen->sheet(over)->property("contentItem").value<QQuickItem *>();
        EXPECT_TRUE(drawnAbove(card, sheet)) << "under " << over.toStdString();
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A switch of the settings takes Return and Enter, as every other control does.
TEST_P(SheetsInWindow, TheSettingsSwitchesTakeReturn)
{
    open(size());
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
    ASSERT_TRUE(tabTo(QStringLiteral("trimRowSwitch"), 10));
    const bool was = PublicSettings::shared().trimNonURLParts();
    screen->key(Qt::Key_Return);
    EXPECT_TRUE(MainScreen::waitFor([&] { return PublicSettings::shared().trimNonURLParts() == !was; }));
    screen->key(Qt::Key_Enter);
    EXPECT_TRUE(MainScreen::waitFor([&] { return PublicSettings::shared().trimNonURLParts() == was; }));
    EXPECT_EQ(focused().toStdString(), "trimRowSwitch");
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("settingsSheet")));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The title prompt draws as its default the button that Return in its field takes: OK.
TEST_P(SheetsInWindow, TheTitlePromptDrawsTheButtonReturnTakes)
{
    fill(0, 1);
    open(size());
    ASSERT_TRUE(openFirstHistoryRow());
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteRow"), 12));
    screen->key(Qt::Key_Return);
    const QString prompt = QStringLiteral("titlePrompt");
    ASSERT_TRUE(screen->waitForSheet(prompt));
    QStringList bold;
    for (int index = 0; index < 2; ++index) {
        QQuickItem *button = screen->inSheet(prompt, QStringLiteral("alertButton%1").arg(index));
        ASSERT_NE(button, nullptr);
        auto *label = button->property("contentItem").value<QQuickItem *>();
        ASSERT_NE(label, nullptr);
        if (label->property("font").value<QFont>().weight() >= QFont::DemiBold)
            bold << button->property("text").toString();
    }
    EXPECT_EQ(bold, QStringList{QStringLiteral("OK")});
    for (const char letter : {'D', 'e', 's', 'k'})
        QTest::keyClick(screen->window(), letter);
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->content().favoriteList()->favorites()->count() == 1; }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The export's share sheet names the file it shares, not where the program keeps it.
TEST_P(SheetsInWindow, TheExportSheetNamesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(openExportSheet());
    QQuickItem *subtitle = inShare(QStringLiteral("shareItem"), QStringLiteral("activitySheet"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->property("text").toString().toStdString(), "exported_data.csv");
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// While the keyboard turns the tips' pages, each page's texts show whole, below the import bar and inside the window,
// and the ring of the button that has the keyboard is drawn whole.
TEST_P(SheetsInWindow, TheTipsTextsShowWholeWhileTheKeyboardTurnsThePages)
{
    PublicSettings::shared().setHideOnboarding(false);
    fill(1, 3);
    open(size());
    app::TipsView *tips = screen->content().tipsView();
    auto *pages = item(QStringLiteral("tipsPages"));
    auto *bar = item(QStringLiteral("topButtonsView"));
    ASSERT_TRUE(pages && bar);
    const QRectF shown = windowRect().adjusted(0, frame(bar).bottom(), 0, 0);
    const auto textsWhole = [&](QStringList *cut) {
        auto *page = pages->property("currentItem").value<QQuickItem *>();
        QList<QQuickItem *> items{page};
        int texts = 0;
        while (!items.isEmpty()) {
            QQuickItem *it = items.takeFirst();
            if (!it || !it->isVisible())
                continue;
            if (it->inherits("QQuickText")) {
                ++texts;
                if (!shown.contains(frame(it)))
                    *cut << it->property("text").toString();
            }
            items.append(it->childItems());
        }
        return texts > 0 && cut->isEmpty();
    };
    ASSERT_TRUE(tabTo(QStringLiteral("tipsView.next")));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        if (page > 0) {
            screen->key(Qt::Key_Return);
            ASSERT_TRUE(MainScreen::waitFor([tips, page] { return tips->page() == page; }));
        }
        QStringList cut;
        EXPECT_TRUE(MainScreen::waitFor([&] {
            cut.clear();
            return textsWhole(&cut) && markWhole();
        })) << "cut: " << cut.join(QLatin1String(" | ")).toStdString() << "; " << markWhole();
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SheetsInWindow, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

} // namespace


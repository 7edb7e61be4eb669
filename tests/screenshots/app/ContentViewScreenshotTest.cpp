/*
 * Screenshot tests of the whole main window, built on MainScreenShots. Each test stores records or
 * changes shared settings, opens the window, waits through screen->waitUntil for the state it
 * needs, and then calls shoot() with a name and a check that receives each picture. The checks
 * only assert that named items are drawn, or that two spots differ in colour; they never compare
 * exact pixels. Time comes from the sandbox clock, so a test advances it itself wherever the UI
 * waits on a delay.
 */
#include "screenshots/support/MainScreenShots.h"

#include "app/main/ContentView.h"
#include "records/settings/PublicSettings.h"

#include <QQuickItem>

using namespace records;
using screenshots::MainScreenShots;

namespace {

// The whole window as a person sees it, in the light and the dark appearance.
class ContentViewScreenshot : public MainScreenShots {};

TEST_F(ContentViewScreenshot, CodesInBothListsWithTheButtonsOnTopAndAtTheBottom)
{
    // The records are saved before open(), so they are already in the store when the window
    // starts.
    addFavorite("https://example.org/menu", 2, QStringLiteral("Lunch menu"));
    addFavorite("WIFI:S:Garden;T:WPA;P:sunflower;;", 1, QStringLiteral("Garden Wi-Fi"));
    addHistory("https://example.org/tickets/4711");
    addHistory("mailto:hello@example.org");
    addHistory("Meet at the north entrance at 10.");
    main().save();
    open();
    // The same check runs for both layouts: the first favourite slot, the row named historyRow2
    // and the paste button must each be drawn.
    const auto listsAreDrawn = [this](const QImage &image) {
        EXPECT_TRUE(screenshots::drawsSomething(image, item(QStringLiteral("favoriteSlot1"))));
        EXPECT_TRUE(screenshots::drawsSomething(image, item(QStringLiteral("historyRow2"))));
        EXPECT_TRUE(screenshots::drawsSomething(image, item(QStringLiteral("pasteButton"))));
    };
    shoot(QStringLiteral("app-codes-buttons-top"), listsAreDrawn);

    // The move does not happen at once, so the test waits until the bar's top is at or below the
    // bottom of the scroll area before shooting again.
    PublicSettings::shared().setMoveButtonsToBottom(true);
    QQuickItem *bar = item(QStringLiteral("topButtonsView"));
    QQuickItem *area = item(QStringLiteral("scrollArea"));
    ASSERT_TRUE(screen->waitUntil([&] { return bar->y() >= area->y() + area->height(); }));
    shoot(QStringLiteral("app-codes-buttons-bottom"), listsAreDrawn);
}

TEST_F(ContentViewScreenshot, TheFirstStartWithTheTipsOnEachPage)
{
    // Turns onboarding on, so that the content view has a tips view to step through.
    PublicSettings::shared().setHideOnboarding(false);
    app::ContentView &content = *open().application().contentView();
    ASSERT_NE(content.tipsView(), nullptr);
    // Three pages, numbered 0 to 2. Page 0 also waits for the sample code to be fully faded in;
    // the other pages wait only for the page index.
    for (int page = 0; page <= 2; ++page) {
        ASSERT_TRUE(screen->waitUntil([&] {
            QQuickItem *foo = screen->find<QQuickItem>(QStringLiteral("sampleCodeFoo"));
            return content.tipsView()->page() == page && (page > 0 || (foo && foo->opacity() == 1));
        }));
        shoot(QStringLiteral("app-first-start-tips-page-%1").arg(page + 1), [&](const QImage &image) {
            // The dot of the page shown is drawn in the primary colour, the others in the secondary one.
            const QQuickItem *shown = item(QStringLiteral("tipsDot%1").arg(page));
            // (page + 1) % 3 picks another dot and wraps around: on page 2, dot 2 is compared with
            // dot 0.
            const QQuickItem *other = item(QStringLiteral("tipsDot%1").arg((page + 1) % 3));
            ASSERT_TRUE(shown && other);
            // The point (4, 4) in the dot's own coordinates, mapped to the scene, is taken as the
            // dot's centre.
            const auto centre = [](const QQuickItem *dot) { return dot->mapToScene(QPointF(4, 4)); };
            EXPECT_GT(screenshots::distance(screenshots::colourAt(image, centre(shown)),
                                            screenshots::colourAt(image, centre(other))),
                      30);
            EXPECT_TRUE(screenshots::drawsSomething(image, item(QStringLiteral("tipsPages"))));
        });
        // Shows the next tip, then advances past the page-change delay so the next wait sees the
        // new page.
        content.tipsView()->showNextTip();
        sandbox.clock().advance(app::TipsView::pageChangeDelay);
    }
}

TEST_F(ContentViewScreenshot, TheTwoImportToasts)
{
    app::ContentView &content = *open().application().contentView();
    // Returns a callable that waits until the named toast's card is fully opaque, that is, until
    // its fade-in has ended.
    const auto toastShown = [this](const QString &toast) {
        return [this, toast] {
            return screen->waitUntil([this, toast] {
                QQuickItem *card = screen->find<QQuickItem>(toast);
                card = card ? card->findChild<QQuickItem *>(QStringLiteral("toastCard")) : nullptr;
                return card && card->opacity() == 1;
            });
        };
    };
    // Returns a check that the toast's card and its text are both drawn in the picture.
    const auto toastDrawn = [this](const QString &toast) {
        return [this, toast](const QImage &image) {
            QQuickItem *card = item(toast)->findChild<QQuickItem *>(QStringLiteral("toastCard"));
            EXPECT_TRUE(screenshots::drawsSomething(image, card));
            EXPECT_TRUE(screenshots::drawsSomething(image, card->findChild<QQuickItem *>(QStringLiteral("toastText"))));
        };
    };
    // The two toasts are raised one after the other on the same content view, and each one is shot
    // once it is fully shown.
    content.setIsPresentedNoNewContentAlert(true);
    ASSERT_TRUE(toastShown(QStringLiteral("noNewContentToast"))());
    shoot(QStringLiteral("app-toast-no-new-content"), toastDrawn(QStringLiteral("noNewContentToast")));
    content.setIsPresentedNoCodeInImageAlert(true);
    ASSERT_TRUE(toastShown(QStringLiteral("noCodeInImageToast"))());
    shoot(QStringLiteral("app-toast-no-code-in-image"), toastDrawn(QStringLiteral("noCodeInImageToast")));
}

} // namespace

/*
 * Tests the main content view over the sandboxed store, with an in-memory pasteboard and recorders
 * for analytics and URL opening. URLs opened on the view are routed to the history list, the
 * favourites list and the top buttons. Store changes reach the view through the sandbox clock, so
 * each test runs pending work before checking. The cases cover pasting, onboarding tips, import
 * toasts that last one second, and the layout flags that follow the store and the button-position
 * setting.
 */
#include "app/services/ServicesFixture.h"

#include "app/main/ContentView.h"
#include "platform/services/Analytics.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Pasteboard.h"
#include "records/settings/PublicSettings.h"

#include <QSignalSpy>


using namespace records;

namespace {

using platform::URL;

// The main screen over the sandboxed store, with an in-memory pasteboard and recorders.
class ContentViewTest : public ServicesTest {
protected:
    // Onboarding is hidden and the buttons are kept at the top before the view is built, so it
    // starts without tips. The previous pasteboard, analytics client and opener are kept for
    // teardown.
    ContentViewTest()
        : pasteboard(std::make_shared<platform::MemoryPasteboard>())
        , analytics(std::make_shared<platform::AnalyticsRecorder>())
        , opener(std::make_shared<platform::URLOpenerRecorder>())
    {
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
        PublicSettings::shared().setHideOnboarding(true);
        PublicSettings::shared().setMoveButtonsToBottom(false);
        content = std::make_unique<app::ContentView>(&environment, nullptr, &main());
    }
    ~ContentViewTest() override
    {
        // The view is destroyed before the settings are reset to false and the shared services are
        // put back.
        content.reset();
        PublicSettings::shared().setHideOnboarding(false);
        PublicSettings::shared().setMoveButtonsToBottom(false);
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::Analytics::setClient(previousAnalytics);
        platform::URLOpener::setShared(previousOpener);
    }

    // Reads the stored histories' texts through the main context.
    QStringList storedTexts()
    {
        QStringList texts;
        for (History *history : main().fetch<History>())
            texts << history->url();
        return texts;
    }

    platform::Environment environment;
    std::shared_ptr<platform::MemoryPasteboard> pasteboard;
    std::shared_ptr<platform::AnalyticsRecorder> analytics;
    std::shared_ptr<platform::URLOpenerRecorder> opener;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
    std::unique_ptr<app::ContentView> content;
};

TEST_F(ContentViewTest, APastedCodeIsStoredAndItsDetailSheetOpens)
{
    pasteboard->setURL(*URL::fromString("https://example.org/pasted"));
    content->openURL(*URL::fromString("vellumo://paste"));
    sandbox.clock().runPending();
    sandbox.clock().runPending();
    sandbox.clock().runPending();
    EXPECT_EQ(storedTexts(), QStringList{"https://example.org/pasted"});
    // Once stored, no new code is left pending, and the history list shows the entry's detail
    // sheet.
    EXPECT_EQ(content->newQRCode(), nullptr);
    EXPECT_TRUE(content->historyList()->isPresentedDetailSheet());
}

TEST_F(ContentViewTest, EveryURLReachesTheThreeHandlers)
{
    History *history = addHistory("kept in the history");
    Favorite *favorite = addFavorite("kept as a favourite", 1, QStringLiteral("Mine"));
    main().save();
    sandbox.clock().runPending();

    content->openURL(*URL::fromString("vellumo://showItemWith?id=" + history->uuid()));
    EXPECT_TRUE(content->historyList()->isPresentedDetailSheet());
    EXPECT_FALSE(content->favoriteList()->isPresentedDetailSheet());
    // Closing the history sheet here means the next checks see only the favourite's sheet.
    content->historyList()->setIsPresentedDetailSheet(false);

    content->openURL(*URL::fromString("vellumo://showItemWith?id=" + favorite->uuid()));
    EXPECT_TRUE(content->favoriteList()->isPresentedDetailSheet());
    EXPECT_FALSE(content->historyList()->isPresentedDetailSheet());

    content->openURL(*URL::fromString("vellumo://scan"));
    EXPECT_TRUE(content->topButtons()->isPresentingScanner());
    // An unusable URL is reported by each handler.
    sandbox.consoleLines();
    const qsizetype before = sandbox.consoleLines().count(QStringLiteral("Invalid URL"));
    content->openURL(*URL::fromString("vellumo:"));
    // The empty "vellumo:" URL is rejected by each of the three handlers, giving three new
    // "Invalid URL" lines.
    EXPECT_EQ(sandbox.consoleLines().count(QStringLiteral("Invalid URL")) - before, 3);
}

TEST_F(ContentViewTest, TheTipsComeAndGoWithTheSettingAndHighlightTheImportBar)
{
    EXPECT_EQ(content->tipsView(), nullptr);
    // Turning the setting off brings the tips back on the next clock turn, starting at page 0.
    PublicSettings::shared().setHideOnboarding(false);
    sandbox.clock().runPending();
    ASSERT_NE(content->tipsView(), nullptr);
    EXPECT_EQ(content->tipsView()->page(), 0);
    content->tipsView()->showNextTip();
    sandbox.clock().advance(0.1);
    sandbox.clock().runPending();
    // The tip after the first highlights both the toolbar and the top import buttons, after 0.1
    // seconds.
    EXPECT_TRUE(content->toolbarHighlighted());
    EXPECT_TRUE(content->topButtons()->highlight());
    content->tipsView()->closeTips();
    sandbox.clock().advance(0.1);
    sandbox.clock().runPending();
    // Closing the tips writes the setting back and removes the tips view.
    EXPECT_TRUE(content->hideOnboarding());
    EXPECT_EQ(content->tipsView(), nullptr);
}

TEST_F(ContentViewTest, TheImportToastsShowForOneSecond)
{
    pasteboard->clear();
    content->topButtons()->pasteFromClipboard();
    EXPECT_TRUE(content->isPresentedNoNewContentAlert());
    EXPECT_EQ(content->noNewContentToast()->systemImageName(), QStringLiteral("tray.fill"));
    EXPECT_EQ(content->noCodeInImageToast()->systemImageName(), QStringLiteral("questionmark.diamond.fill"));
    sandbox.clock().advance(0.99);
    EXPECT_TRUE(content->isPresentedNoNewContentAlert());
    sandbox.clock().advance(0.01);
    // At 0.99 seconds the toast is still up; at exactly 1.00 it is gone.
    EXPECT_FALSE(content->isPresentedNoNewContentAlert());

    // A missing file yields the "no code in image" alert once the worker reports back.
    content->topButtons()->setImageSelection(QUrl::fromLocalFile(sandbox.path() + "/missing.png"));
    // The photo is read on a worker, which answers on the main queue.
    EXPECT_TRUE(testing_support::runEventLoopUntil([&] {
        sandbox.clock().runPending();
        return content->isPresentedNoCodeInImageAlert();
    }));
}

TEST_F(ContentViewTest, TheColumnIsAtMost500WideOnARegularWindowAndBothEmptyFollowsTheStore)
{
    // In a compact window the maximum width is negative; in a regular one it is 500.
    EXPECT_LT(content->columnMaximumWidth(), 0);
    environment.setHorizontalSizeClass(platform::Environment::UserInterfaceSizeClass::Regular);
    EXPECT_EQ(content->columnMaximumWidth(), 500);

    EXPECT_TRUE(content->bothEmpty());
    QSignalSpy changes(content.get(), &app::ContentView::bothEmptyChanged);
    History *first = addHistory("one");
    addHistory("two");
    sandbox.clock().runPending();
    EXPECT_FALSE(content->bothEmpty());
    EXPECT_TRUE(content->animatesLayout()); // the lists stopped being both empty
    sandbox.clock().advance(app::ContentView::defaultAnimationDuration);
    EXPECT_FALSE(content->animatesLayout());
    main().deleteModel(first);
    sandbox.clock().runPending();
    // The two adds flipped bothEmpty once; deleting one of two entries flips nothing and starts no
    // animation.
    EXPECT_EQ(changes.count(), 1); // one of several deleted: no change, no animation
    EXPECT_FALSE(content->animatesLayout());

    // The buttons moving animate too, each change for the whole of its animation.
    PublicSettings::shared().setMoveButtonsToBottom(true);
    sandbox.clock().runPending();
    EXPECT_TRUE(content->animatesLayout());
    sandbox.clock().advance(app::ContentView::defaultAnimationDuration / 2);
    PublicSettings::shared().setMoveButtonsToBottom(false);
    sandbox.clock().runPending();
    sandbox.clock().advance(app::ContentView::defaultAnimationDuration / 2);
    // Timeline with duration d: set at 0, set again at d/2, still animating at d, done at 3d/2.
    // Each change restarts the full animation.
    EXPECT_TRUE(content->animatesLayout());
    sandbox.clock().advance(app::ContentView::defaultAnimationDuration / 2);
    EXPECT_FALSE(content->animatesLayout());
}

} // namespace

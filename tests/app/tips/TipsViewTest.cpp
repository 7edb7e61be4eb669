/*
 * Drives app::TipsView directly, without QML, to pin down its page rules. These cover which
 * actions move between the three pages, how swipes are classified, how several pending changes
 * stay within the pages, when the shared highlight flag changes, and which rows appear for each
 * system version. Page changes run on the sandbox clock, so wait() advances it by the view's delay
 * before the page is read. A final test checks that ImageResource finds its bundled images.
 */
#include "app/tips/ImageResource.h"
#include "app/tips/TipsView.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

class TipsViewTest : public ::testing::Test {
protected:
    // Each view starts on the given page and uses the fixture's highlight binding, environment and
    // settings.
    std::unique_ptr<app::TipsView> makeView(int page = 0)
    {
        return std::make_unique<app::TipsView>(highlighted, page, &environment, &settings);
    }

    // Runs the page changes that are due.
    void wait(double seconds = app::TipsView::pageChangeDelay) { sandbox.clock().advance(seconds); }

    testing_support::Sandbox sandbox;
    PublicSettings settings{std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/group.plist"))};
    platform::Environment environment;
    platform::Binding<bool> highlighted = platform::Binding<bool>::stored(false);
};

TEST_F(TipsViewTest, ButtonsMoveWithinTheThreePagesAfterTheDelay)
{
    auto view = makeView();
    view->showPreviousTip(); // page 0: only the direction changes
    wait();
    EXPECT_EQ(view->page(), 0);
    EXPECT_FALSE(view->direction());

    view->showNextTip();
    // direction is set at once, true for forward, while the page itself waits for the delay.
    EXPECT_TRUE(view->direction());
    EXPECT_EQ(view->page(), 0); // not before 0.1 s
    wait();
    EXPECT_EQ(view->page(), 1);
    // Of the three pages, only page 1 turns the highlight on; both page 0 and page 2 leave it off.
    EXPECT_TRUE(highlighted.get());
    view->showNextTip();
    wait();
    EXPECT_EQ(view->page(), 2);
    EXPECT_FALSE(highlighted.get());
    view->showNextTip(); // the last page: nothing
    wait();
    EXPECT_EQ(view->page(), 2);

    view->showPreviousTip();
    wait();
    EXPECT_EQ(view->page(), 1);
    EXPECT_TRUE(highlighted.get());
    view->showPreviousTip();
    wait();
    EXPECT_EQ(view->page(), 0);
    EXPECT_FALSE(highlighted.get()); // left in either direction, the highlight goes
}

TEST_F(TipsViewTest, SwipeRules)
{
    struct Case {
        int page;
        double width, height;
        int expectedPage;
        const char *what;
    };
    // Read together, the cases give these rules. More than 30 points of vertical movement, up or
    // down, is ignored. A sideways movement of zero or less goes forward, and any positive
    // sideways movement goes back. Neither direction moves past the first or the last page.
    const Case cases[] = {
        {0, -80, 10, 1, "left swipe goes forward"},
        {0, 0, 30, 1, "no sideways movement counts as a left swipe"},
        {0, 0, -30, 1, "upwards within the limit too"},
        {1, -200, 31, 1, "more than 30 points vertically is no swipe, however far sideways"},
        {1, 200, -31, 1, "the same to the right"},
        {2, -80, 0, 2, "left on the last page does nothing"},
        {0, 80, 0, 0, "right on the first page does nothing"},
        {1, 80, 5, 0, "right swipe goes back"},
        {2, 0.5, 0, 1, "any movement to the right is a right swipe"},
    };
    for (const Case &c : cases) {
        auto view = makeView(c.page);
        // Each case gets a fresh view, so one case's resulting page never carries into the next.
        view->handleTipsSwipe(c.width, c.height);
        wait();
        EXPECT_EQ(view->page(), c.expectedPage) << c.what;
    }
}

TEST_F(TipsViewTest, TwoQuickActionsNeverLeaveThePages)
{
    // Both forward actions pass the bounds check on page 1, yet the page ends at 2, not 3.
    auto view = makeView(1);
    view->showNextTip();
    view->handleTipsSwipe(-50, 0); // both tested page 1 when made
    wait();
    EXPECT_EQ(view->page(), 2);

    // Three backward actions made on page 2 stop at 0 instead of going below it.
    view->showPreviousTip();
    view->handleTipsSwipe(60, 0);
    view->showPreviousTip();
    wait();
    EXPECT_EQ(view->page(), 0);
}

TEST_F(TipsViewTest, HighlightIsNotSetWhenMadeAndCloseHidesTheOnboarding)
{
    highlighted.set(true);
    auto view = makeView(1);
    EXPECT_TRUE(highlighted.get()); // untouched until the page changes
    // Closing writes hideOnboarding to the settings and leaves the current page as it was.
    view->closeTips();
    EXPECT_TRUE(settings.hideOnboarding());
    EXPECT_EQ(view->page(), 1);
}

TEST_F(TipsViewTest, SampleCodesEnterOnceAndRowsFollowTheSystemVersion)
{
    auto view = makeView();
    EXPECT_FALSE(view->firstSampleCode().isNull());
    EXPECT_NE(view->firstSampleCode(), view->secondSampleCode());
    EXPECT_FALSE(view->animationTrigger());
    view->firstPageAppeared();
    EXPECT_TRUE(view->animationTrigger());

    const auto row = [&](int i, const char *field) {
        return view->anywhereRows()[i].toMap()[QString::fromLatin1(field)].toString();
    };
    // anywhereRows() is read again after each version change, so the rows follow the environment's
    // current system version, not the one at construction.
    environment.setSystemVersion(QVersionNumber(18, 0));
    EXPECT_EQ(row(0, "symbol"), QStringLiteral("widget.small.badge.plus"));
    EXPECT_EQ(row(3, "text"), QStringLiteral("Code Scanner Control Widget."));
    environment.setSystemVersion(QVersionNumber(17, 5));
    EXPECT_EQ(row(0, "symbol"), QStringLiteral("plus.square.dashed"));
    EXPECT_EQ(row(0, "text"), QStringLiteral("View favorites on Widgets."));
    EXPECT_EQ(row(1, "symbol"), QStringLiteral("applewatch"));
    EXPECT_EQ(row(3, "symbol"), QStringLiteral("hand.point.up.left"));
    EXPECT_EQ(row(3, "text"), QStringLiteral("Use Shortcuts in your workflow."));
}

TEST(ImageResource, TheApplicationsThreeImagesAreFound)
{
    for (const QImage &image : {app::ImageResource::makerLogo(), app::ImageResource::shareIcon(),
                                app::ImageResource::iconOpen()})
        EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(app::ImageResource::path(QStringLiteral("nothing of ours")).isEmpty());
}

} // namespace

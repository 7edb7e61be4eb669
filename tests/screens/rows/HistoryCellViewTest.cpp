/*
 * Unit tests of the HistoryCellView row logic, driven directly without QML: drags are fed as
 * translations between turning the gesture on and off, and taps are called directly. The row arms
 * deletion past 200 to the left, plays one haptic per drag when it arms, and on release either
 * slides out by the screen width and calls its delete action or returns to rest. The tap highlight
 * expires on the sandbox clock. The last test checks rowIconImage, which picks a row's icon from
 * the kind of link in its text.
 */
#include "support/TestEnvironment.h"

#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "records/text/LinkKind.h"
#include "screens/rows/HistoryCellView.h"
#include "screens/rows/RowIconImage.h"

#include <QPointingDevice>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace records;

using screens::HistoryCellView;

namespace {

class HistoryCellViewTest : public ::testing::Test {
protected:
    HistoryCellViewTest() { previousHaptics = platform::Haptics::setShared(haptics); }
    ~HistoryCellViewTest() override { platform::Haptics::setShared(previousHaptics); }

    // A non-deletable row gets an empty Action, which turns dragging off. The screen width of 390
    // sets how far a deleted row slides.
    std::unique_ptr<HistoryCellView> makeRow(bool deletable = true)
    {
        auto row = std::make_unique<HistoryCellView>(
            std::nullopt, QStringLiteral("https://github.com/orvanek"), [this] { ++shown; },
            deletable ? HistoryCellView::Action([this] { ++deleted; }) : HistoryCellView::Action(), &environment);
        row->setScreenWidth(390);
        return row;
    }

    // One recognised drag through the given translations; released unless told otherwise.
    static void drag(HistoryCellView &row, const std::vector<double> &translations, bool release = true)
    {
        row.setIsGestureActive(true);
        for (double x : translations)
            row.dragChanged(x);
        if (release) {
            row.dragEnded();
            row.setIsGestureActive(false);
        }
    }

    int lightImpacts() const { return haptics->count(platform::Haptics::Feedback::LightImpact); }

    testing_support::Sandbox sandbox;
    platform::Environment environment;
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    int shown = 0;
    int deleted = 0;

private:
    std::shared_ptr<platform::Haptics> previousHaptics;
};

// Each case is held first, then released. 200 to the left is the limit and must be passed strictly
// to arm. Coming back from past the limit keeps the row armed but releases to rest without
// deleting.
TEST_F(HistoryCellViewTest, SwipeThresholds)
{
    struct Case {
        const char *name;
        std::vector<double> translations;
        double locationWhileHeld;
        bool markWhileHeld;
        bool armed;
        int haptics;
        double locationAfter;
        int deletes;
    };
    const std::vector<Case> cases = {
        {"to the right", {30, 80}, 0, false, false, 0, 0, 0},
        {"150 to the left", {-30, -150}, -150, true, false, 0, 0, 0},
        {"250 to the left", {-100, -210, -250}, -250, true, true, 1, -390, 1},
        {"past -200 and back", {-100, -250, -260, -150}, -150, true, true, 1, 0, 0},
        {"exactly at the limit", {-200}, -200, true, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        deleted = 0;
        haptics->played.clear();
        auto row = makeRow();
        drag(*row, c.translations, false);
        EXPECT_EQ(row->currentLocation(), c.locationWhileHeld);
        // The location is not animated while held, so the row tracks the finger; after release it
        // animates (checked below).
        EXPECT_FALSE(row->animatesLocation());
        EXPECT_EQ(row->showsDeleteMark(), c.markWhileHeld);
        EXPECT_EQ(row->isPreparedToDelete(), c.armed);
        EXPECT_FALSE(row->gestureIdle());
        row->dragEnded();
        row->setIsGestureActive(false);
        EXPECT_EQ(lightImpacts(), c.haptics);
        EXPECT_EQ(row->currentLocation(), c.locationAfter);
        EXPECT_TRUE(row->animatesLocation());
        EXPECT_EQ(deleted, c.deletes);
        EXPECT_TRUE(row->gestureIdle());
        // After a release the row stays armed only if it was removed; every other case ends
        // disarmed.
        EXPECT_EQ(row->isPreparedToDelete(), c.deletes == 1); // a removed row stays armed
    }
}

// Crossing the limit several times in one drag plays a single haptic. A later drag starts from
// where the row rests, so -220 then arms and deletes.
TEST_F(HistoryCellViewTest, OneHapticPerDragAndEachDragStartsWhereTheRowIs)
{
    auto row = makeRow();
    drag(*row, {-210, -230, -190, -250, -150});
    EXPECT_EQ(lightImpacts(), 1);
    EXPECT_EQ(row->currentLocation(), 0);
    drag(*row, {-220});
    EXPECT_EQ(lightImpacts(), 2);
    EXPECT_EQ(deleted, 1);
}

// A tap reports the row shown at once and highlights it for 0.3 s.
TEST_F(HistoryCellViewTest, TapShowsAtOnceAndHighlightsForAMoment)
{
    auto row = makeRow();
    row->tap();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(row->isTapped());
    EXPECT_TRUE(row->background()->isPressed());
    sandbox.clock().advance(0.29);
    EXPECT_TRUE(row->isTapped());
    sandbox.clock().advance(0.01);
    EXPECT_FALSE(row->isTapped());
    EXPECT_FALSE(row->background()->isPressed());

    // The highlight's reset outlives the row without touching it.
    row->tap();
    row.reset();
    sandbox.clock().advance(0.3);
    EXPECT_EQ(shown, 2);
}

// An armed row ignores taps until the drag is released or cancelled.
TEST_F(HistoryCellViewTest, ArmedRowIgnoresTaps)
{
    auto row = makeRow();
    drag(*row, {-250}, false);
    row->tap();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(row->isTapped());
}

TEST_F(HistoryCellViewTest, RowWithoutDeleteActionDoesNotDrag)
{
    auto row = makeRow(false);
    EXPECT_FALSE(row->dragEnabled());
    drag(*row, {-250});
    EXPECT_EQ(row->currentLocation(), 0);
    EXPECT_TRUE(row->gestureIdle());
    EXPECT_EQ(lightImpacts(), 0);
    row->tap();
    EXPECT_EQ(shown, 1);
}

// A drag taken away by the toolkit ends with the gesture turned off and no dragEnded. The row must
// still return to rest, disarmed and animated, without deleting.
TEST_F(HistoryCellViewTest, CancelledDragReturnsTheRowFullyToRest)
{
    auto row = makeRow();
    drag(*row, {-250}, false);
    ASSERT_TRUE(row->isPreparedToDelete());
    row->setIsGestureActive(false); // the toolkit took the drag away: no drag-ended step
    EXPECT_EQ(row->currentLocation(), 0);
    EXPECT_TRUE(row->animatesLocation());
    EXPECT_TRUE(row->gestureIdle());
    EXPECT_FALSE(row->isPreparedToDelete());
    EXPECT_EQ(deleted, 0);
    row->tap();
    EXPECT_EQ(shown, 1);
    // The next drag starts from rest.
    drag(*row, {-120}, false);
    EXPECT_EQ(row->currentLocation(), -120);
    // The new drag starts from 0, not from where the cancelled drag left the row.
    EXPECT_EQ(row->startDragLocation(), 0);
}

// The drag handler's grab changes switch the gesture: an exclusive grab starts it, a cancelled
// grab abandons it, a passive grab does not start it, and an ungrab ends it like a release.
TEST_F(HistoryCellViewTest, DragHandlerGrabChangesDriveTheGesture)
{
    auto row = makeRow();
    row->dragChanged(-250); // not recognised yet: nothing moves
    EXPECT_EQ(row->currentLocation(), 0);

    row->dragGrabChanged(QPointingDevice::GrabExclusive);
    EXPECT_TRUE(row->isGestureActive());
    row->dragChanged(-250);
    row->dragGrabChanged(QPointingDevice::CancelGrabExclusive);
    EXPECT_EQ(row->currentLocation(), 0);
    EXPECT_EQ(deleted, 0);

    // A passive grab is only a press, so the gesture stays off.
    row->dragGrabChanged(QPointingDevice::GrabPassive); // a press, not yet a drag
    EXPECT_FALSE(row->isGestureActive());
    row->dragGrabChanged(QPointingDevice::GrabExclusive);
    row->dragChanged(-250);
    row->dragGrabChanged(QPointingDevice::UngrabExclusive);
    EXPECT_FALSE(row->isGestureActive());
    EXPECT_EQ(deleted, 1);
    row->dragChanged(0); // the handler's translation resetting after the release is no new drag
    // Still at -390, the slid-out position after deletion.
    EXPECT_EQ(row->currentLocation(), -390);
}

// The title shows while it is set, and the icon appears only once the text is a link of a known
// kind.
TEST_F(HistoryCellViewTest, TitleTextAndIconFollowTheOwner)
{
    HistoryCellView row(QStringLiteral("Notes"), QStringLiteral("plain words"), {}, {}, &environment);
    EXPECT_TRUE(row.hasTitle());
    EXPECT_EQ(row.titleText(), QStringLiteral("Notes"));
    EXPECT_FALSE(row.hasIcon());
    row.setUrl(QStringLiteral("https://t.me/orvanek"));
    EXPECT_TRUE(row.hasIcon());
    EXPECT_EQ(row.iconImage(), iconImage(LinkKind::telegram));
    row.setTitle(std::nullopt);
    EXPECT_FALSE(row.hasTitle());
}

// rowIconImage returns an icon only for links of a recognised kind: a plain web address, ordinary
// words and an empty text get none.
TEST(RowIconImage, KindOfTheLinkOrNone)
{
    struct Case {
        const char *text;
        std::optional<LinkKind> kind;
    };
    const std::vector<Case> cases = {
        {"https://github.com/orvanek/notes", LinkKind::github},
        {"mailto:desk@orvanek.example", LinkKind::mail},
        {"https://www.youtube.com/watch?v=1", LinkKind::youtube},
        {"https://orvanek.example/menu", std::nullopt},
        {"just some words", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QImage> image = screens::rowIconImage(QString::fromUtf8(c.text));
        ASSERT_EQ(image.has_value(), c.kind.has_value());
        if (c.kind) {
            EXPECT_EQ(*image, iconImage(*c.kind));
        }
    }
}

} // namespace

/*
 * Drives one favourite row through taps, long presses and text changes on the sandbox clock, which
 * the tests move forward by hand. Each cell is built with two callbacks: a tap counter and a
 * recorder of the frame (top, height) handed over when a long press lifts the row. The timings
 * shown are a 0.3 second highlight after a tap and a 0.5 second hold before a lift.
 */
#include "support/TestEnvironment.h"

#include "screens/favorites/FavoriteCellView.h"

#include "platform/ui/Environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using screens::FavoriteCellView;

namespace {

class FavoriteCellViewTest : public ::testing::Test {
protected:
    // The title defaults to none, so a cell is untitled unless a test passes one.
    std::unique_ptr<FavoriteCellView> makeCell(std::optional<QString> title = std::nullopt,
                                               QString url = QStringLiteral("https://orvanek.example"))
    {
        return std::make_unique<FavoriteCellView>(
            std::move(title), std::move(url), [this] { ++taps; },
            [this](double top, double height) { lifts.emplace_back(top, height); }, &environment);
    }

    testing_support::Sandbox sandbox;
    platform::Environment environment;
    int taps = 0;
    // Each lift appends the (top, height) pair passed to the lift callback, so its size counts the
    // lifts.
    std::vector<std::pair<double, double>> lifts;
};

TEST_F(FavoriteCellViewTest, TapRunsTheActionAtOnceAndLightsTheRowFor03Seconds)
{
    auto cell = makeCell();
    cell->handleRowTap();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(cell->isTapped());
    EXPECT_TRUE(cell->background()->isPressed());
    // Still lit at 0.29 seconds; the next 0.01 reaches 0.3 and clears both the tapped flag and the
    // pressed background.
    sandbox.clock().advance(0.29);
    EXPECT_TRUE(cell->isTapped());
    sandbox.clock().advance(0.01);
    EXPECT_FALSE(cell->isTapped());
    EXPECT_FALSE(cell->background()->isPressed());
}

TEST_F(FavoriteCellViewTest, LongPressLiftsAtTheLastMeasuredFrame)
{
    auto cell = makeCell();
    cell->observeFrame(0, 70);
    // Only the latest measured frame is used, so the lift reports (176, 76) and not (0, 70).
    cell->observeFrame(176, 76); // the row changed places since
    cell->pressBegan(100, 200);
    // Moved by (6, 8) from (100, 200), which is a distance of sqrt(36 + 64) = 10.
    cell->pressMoved(106, 208); // exactly 10 away still counts as holding
    sandbox.clock().advance(0.49);
    EXPECT_TRUE(lifts.empty());
    sandbox.clock().advance(0.01);
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_EQ(lifts[0], std::make_pair(176.0, 76.0));
    EXPECT_EQ(taps, 0);

    // Letting go after the lift changes nothing more, and that press is no tap.
    cell->pressEnded();
    // Ending the press after a lift must not count it as a tap, so taps stays 0.
    cell->tapEnded();
    sandbox.clock().advance(1);
    EXPECT_EQ(lifts.size(), 1u);
    EXPECT_EQ(taps, 0);

    // The next short press is a tap again.
    cell->pressBegan(100, 200);
    cell->pressEnded();
    cell->tapEnded();
    EXPECT_EQ(taps, 1);
}

TEST_F(FavoriteCellViewTest, PressThatMovesOrEndsEarlyLiftsNothing)
{
    auto cell = makeCell();
    cell->pressBegan(100, 200);
    // A move of 10.5 is past the allowed 10, so the hold is cancelled and a full second later
    // nothing has lifted.
    cell->pressMoved(100, 210.5);
    sandbox.clock().advance(1);
    EXPECT_TRUE(lifts.empty());

    cell->pressBegan(100, 200);
    sandbox.clock().advance(0.3);
    // Released at 0.3 seconds, before the 0.5 second hold is reached.
    cell->pressEnded();
    sandbox.clock().advance(1);
    EXPECT_TRUE(lifts.empty());

    // A new press times afresh.
    cell->pressBegan(10, 10);
    // The timer counts from this press, not from the ones cancelled earlier.
    sandbox.clock().advance(0.5);
    EXPECT_EQ(lifts.size(), 1u);
}

TEST_F(FavoriteCellViewTest, IconFollowsTheLinkKindOfTheText)
{
    auto cell = makeCell(QStringLiteral("Code"), QStringLiteral("https://github.com/orvanek"));
    EXPECT_TRUE(cell->hasIcon());
    cell->setUrl(QStringLiteral("https://orvanek.example"));
    // The icon is worked out again from each new text; these two texts get none.
    EXPECT_FALSE(cell->hasIcon());
    cell->setUrl(QStringLiteral("plain words"));
    EXPECT_FALSE(cell->hasIcon());

    cell->setTitle(std::nullopt);
    EXPECT_FALSE(cell->hasTitle());
    // An untitled cell shows an empty title text.
    EXPECT_EQ(cell->titleText(), QString());
}

} // namespace

/*
 * Loads HistoryCellView's QML component in a QmlHarness, with C++ row objects passed in as
 * required properties. Checks its layout, then drives it with synthetic mouse clicks and drags.
 * The fixture swaps the shared haptics for a recorder while each test runs and puts the previous
 * one back afterwards, so haptic feedback can be counted. Taps and deletes reach the test through
 * row callbacks that bump the shown and deleted counters.
 */
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/harness/QmlHarness.h"
#include "screens/rows/HistoryCellView.h"
#include "support/TestEnvironment.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using qml_testing::QmlHarness;
using screens::HistoryCellView;

namespace {

// Three cells share one column inset 28 on each side, so they all get the same width; rows are
// bound by the required properties.
const QByteArray scene = R"(
import QtQuick
import Vellumo.Screens
Item {
    required property QtObject shortRow
    required property QtObject longRow
    required property QtObject titledRow
    Column {
        x: 28
        width: parent.width - 56
        spacing: 18
        HistoryCellView { objectName: "shortCell"; width: parent.width; view: shortRow }
        HistoryCellView { objectName: "longCell"; width: parent.width; view: longRow }
        HistoryCellView { objectName: "titledCell"; width: parent.width; view: titledRow }
    }
}
)";

class HistoryCellViewQml : public ::testing::Test {
protected:
    // setShared returns the previous haptics, which is kept so the destructor can restore it.
    HistoryCellViewQml() { previousHaptics = platform::Haptics::setShared(haptics); }
    ~HistoryCellViewQml() override { platform::Haptics::setShared(previousHaptics); }

    // A missing item marks the test failed but still returns null, so the caller must stop before
    // using it.
    QQuickItem *item(QmlHarness &harness, const char *name)
    {
        auto *found = harness.find<QQuickItem>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A real mouse drag: press, move in steps, release.
    static void mouseDrag(QmlHarness &harness, QQuickItem *cell, double dx)
    {
        // The press starts at 80% of the cell's width and halfway down it, in scene coordinates.
        const QPoint start = cell->mapToScene(QPointF(cell->width() * 0.8, cell->height() / 2)).toPoint();
        QTest::mousePress(&harness.view(), Qt::LeftButton, Qt::NoModifier, start);
        // Twelve moves, each followed by event processing, let the drag handler see the motion
        // gradually and recognise a drag instead of one jump.
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&harness.view(), start + QPoint(int(dx * i / steps), 0));
            QCoreApplication::processEvents();
        }
        // Released at the full offset, then the harness settles so animations and bindings finish
        // before the checks.
        QTest::mouseRelease(&harness.view(), Qt::LeftButton, Qt::NoModifier, start + QPoint(int(dx), 0));
        harness.settle();
    }

    // Supplies the clock the tests advance to expire the tap highlight.
    testing_support::Sandbox sandbox;
    platform::Environment environment;
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    // Counted by the rows' show and delete callbacks.
    int shown = 0;
    int deleted = 0;

private:
    std::shared_ptr<platform::Haptics> previousHaptics;
};

TEST_F(HistoryCellViewQml, DrawsTheRowsAndForwardsTapsAndSwipes)
{
    HistoryCellView shortRow(std::nullopt, QStringLiteral("https://github.com/orvanek"), [this] { ++shown; },
                             [this] { ++deleted; }, &environment);
    HistoryCellView longRow(std::nullopt,
                            QStringLiteral("A long note that surely needs more than two lines on a phone-sized row, "
                                           "so the row cuts it at the end of the second line and no later"),
                            [] {}, [] {}, &environment);
    // An empty delete action makes this row one that cannot be dragged.
    HistoryCellView titledRow(QStringLiteral("Lunch"), QStringLiteral("https://orvanek.example/lunch"),
                              [this] { ++shown; }, {}, &environment);
    QmlHarness harness;
    QObject *root = harness.loadInline(scene, {{"shortRow", QVariant::fromValue<QObject *>(&shortRow)},
                                               {"longRow", QVariant::fromValue<QObject *>(&longRow)},
                                               {"titledRow", QVariant::fromValue<QObject *>(&titledRow)}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();

    QQuickItem *shortCell = item(harness, "shortCell");
    QQuickItem *longCell = item(harness, "longCell");
    QQuickItem *titledCell = item(harness, "titledCell");
    // An untitled row is two lines tall whatever its text.
    EXPECT_GT(shortCell->height(), 0);
    // Both untitled rows reserve two lines, so the long text is cut and does not make its cell
    // taller.
    EXPECT_EQ(shortCell->height(), longCell->height());
    EXPECT_EQ(shortCell->findChild<QQuickItem *>(QStringLiteral("rowIcon"))->isVisible(), true);
    EXPECT_EQ(longCell->findChild<QQuickItem *>(QStringLiteral("rowSymbol"))->isVisible(), true);
    auto *longText = longCell->findChild<QQuickItem *>(QStringLiteral("rowText"));
    EXPECT_TRUE(longText->property("truncated").toBool());
    EXPECT_EQ(longText->property("lineCount").toInt(), 2);
    EXPECT_TRUE(titledCell->findChild<QQuickItem *>(QStringLiteral("rowTitle"))->isVisible());
    EXPECT_TRUE(titledCell->findChild<QQuickItem *>(QStringLiteral("rowSubtitle"))->isVisible());
    EXPECT_FALSE(titledCell->findChild<QQuickItem *>(QStringLiteral("rowText"))->isVisible());
    // The width the row reports, 390, is also the distance it slides out when deleted.
    EXPECT_EQ(shortRow.screenWidth(), 390);

    harness.click(shortCell);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shortRow.isTapped());
    // The tap highlight lasts 0.3 s.
    sandbox.clock().advance(0.3);
    EXPECT_FALSE(shortRow.isTapped());

    // A short movement is a tap, not a drag.
    mouseDrag(harness, shortCell, -12);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(shortRow.currentLocation(), 0);

    // Past the mark and released: snaps back, the mark fades.
    mouseDrag(harness, shortCell, -150);
    EXPECT_EQ(shortRow.currentLocation(), 0);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(shortRow.gestureIdle());

    // A row without a delete action does not move.
    mouseDrag(harness, titledCell, -250);
    EXPECT_EQ(titledRow.currentLocation(), 0);
    EXPECT_TRUE(titledRow.gestureIdle());

    // Past the limit: one haptic, slides out by the window's width, deleted once.
    mouseDrag(harness, shortCell, -250);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(haptics->count(platform::Haptics::Feedback::LightImpact), 1);
    EXPECT_EQ(shortRow.currentLocation(), -390);
    EXPECT_EQ(shortCell->findChild<QQuickItem *>(QStringLiteral("rowCard"))->x(), -390);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

// While a drag is held past the mark, the delete mark fades in and the card follows the finger.
TEST_F(HistoryCellViewQml, DeleteMarkShowsWhileTheRowIsHeldPastTheMark)
{
    HistoryCellView row(std::nullopt, QStringLiteral("hello"), [] {}, [] {}, &environment);
    QmlHarness harness;
    QObject *root = harness.loadInline(R"(
import QtQuick
import Vellumo.Screens
Item {
    required property QtObject row
    HistoryCellView { objectName: "cell"; width: parent.width; view: row }
})", {{"row", QVariant::fromValue<QObject *>(&row)}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    auto *mark = item(harness, "deleteMark");
    EXPECT_EQ(mark->opacity(), 0);
    // The gesture must be active, or dragChanged leaves the row in place.
    row.setIsGestureActive(true);
    row.dragChanged(-150);
    harness.settle();
    // At 150 to the left the mark's opacity is 0.2.
    EXPECT_NEAR(mark->opacity(), 0.2, 1e-9);
    EXPECT_EQ(item(harness, "rowCard")->x(), -150);
}

} // namespace

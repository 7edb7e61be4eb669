#include "platform/ui/AlertRules.h"
#include "platform/ui/SheetRules.h"
#include "platform/ui/SimultaneousDrag.h"

#include <gtest/gtest.h>

#include <memory>

using platform::AlertRules;
using platform::SheetRules;

namespace {

QVariantMap button(const char *text, const char *role = "default")
{
    return {{QStringLiteral("text"), QString::fromLatin1(text)}, {QStringLiteral("role"), QString::fromLatin1(role)}};
}

TEST(AlertRules, KeysAndDismissalsStandForTheRightButton)
{
    const QVariantList cancelFirst{button("Cancel", "cancel"), button("OK")};
    const QVariantList cancelLast{button("Delete", "destructive"), button("Cancel", "cancel")};
    const QVariantList noCancel{button("OK")};
    const QVariantList none;

    EXPECT_EQ(AlertRules::cancelIndex(cancelFirst), 0);
    EXPECT_EQ(AlertRules::cancelIndex(cancelLast), 1);
    EXPECT_EQ(AlertRules::cancelIndex(noCancel), -1);

    // Return in the text field takes the first button that is not Cancel, wherever Cancel stands.
    EXPECT_EQ(AlertRules::acceptIndex(cancelFirst), 1);
    EXPECT_EQ(AlertRules::acceptIndex(cancelLast), 0);
    EXPECT_EQ(AlertRules::acceptIndex(QVariantList{button("Cancel", "cancel")}), -1);
    EXPECT_EQ(AlertRules::acceptIndex(none), -1);

    // Escape is Cancel, or the only button there is (an alert with only "OK" is not left without its answer);
    // nothing when a button was already chosen or several stand without a Cancel.
    EXPECT_EQ(AlertRules::dismissalIndex(cancelFirst, false), 0);
    EXPECT_EQ(AlertRules::dismissalIndex(cancelLast, false), 1);
    EXPECT_EQ(AlertRules::dismissalIndex(cancelLast, true), -1);
    EXPECT_EQ(AlertRules::dismissalIndex(noCancel, false), 0);
    EXPECT_EQ(AlertRules::dismissalIndex(noCancel, true), -1);
    EXPECT_EQ(AlertRules::dismissalIndex(QVariantList{button("Keep"), button("Delete", "destructive")}, false), -1);
    EXPECT_EQ(AlertRules::dismissalIndex(none, false), -1);

    // Return and Enter take the same default, drawn bold; the keyboard starts on it, else on the first button that
    // is not destructive.
    EXPECT_EQ(AlertRules::defaultIndex(cancelLast), 1);
    EXPECT_EQ(AlertRules::defaultIndex(noCancel), 0);
    // With a text field, the default is what Return in the field takes; Escape is still Cancel.
    EXPECT_EQ(AlertRules::defaultIndex(cancelFirst, true), 1);
    EXPECT_EQ(AlertRules::defaultIndex(cancelLast, true), 0);
    EXPECT_EQ(AlertRules::initialFocusIndex(cancelLast), 1);
    EXPECT_EQ(AlertRules::initialFocusIndex(QVariantList{button("Delete", "destructive"), button("Keep")}), 1);
    EXPECT_EQ(AlertRules::initialFocusIndex(none), -1);
}

// The wheel lifts a sheet to the next height up, in whatever order the detents are listed; at its highest the
// wheel is left to the content.
TEST(SheetRules, TheDetentAboveIsTheNextHigherOne)
{
    const QString medium = QStringLiteral("medium"), large = QStringLiteral("large");
    EXPECT_EQ(SheetRules::detentAbove({medium, large}, medium, 800, 788), large);
    EXPECT_EQ(SheetRules::detentAbove({large, medium}, medium, 800, 788), large);
    EXPECT_EQ(SheetRules::detentAbove({medium, large}, large, 800, 788), QString());
    EXPECT_EQ(SheetRules::detentAbove({medium}, medium, 800, 788), QString());
}

TEST(SheetRules, AReleaseClosesOrSettlesOnTheNearestDetent)
{
    const double window = 800;
    const double largest = 788;
    const QStringList both{QStringLiteral("medium"), QStringLiteral("large")};
    const QStringList large{QStringLiteral("large")};
    struct Case {
        double offset;
        double velocity;
        QStringList detents;
        QString selected;
        QString expected; // empty: closes
    };
    const Case cases[] = {
        {0, 0, large, "large", "large"},
        {300, 0, large, "large", "large"},    // 488 left of 788: above 60 %
        {320, 0, large, "large", ""},         // 468 left: below 60 % of 788
        {10, 1300, large, "large", ""},       // a flick down closes however short
        {-50, 2000, large, "large", "large"}, // a flick upwards never closes
        {300, 0, both, "large", "medium"},    // 488 left: nearer half the window than the whole
        {150, 0, both, "large", "large"},
        {170, 0, both, "medium", ""},         // 230 left of 400: below 60 %
        {150, 0, both, "medium", "medium"},   // 250 left: above it
        {100, 0, both, "medium", "medium"},
        {-300, 0, both, "medium", "large"},   // pulled up to 700: nearer the large one
    };
    for (const auto &c : cases)
        EXPECT_EQ(SheetRules::detentAfterDrag(c.offset, c.velocity, c.detents, c.selected, window, largest), c.expected)
            << c.offset << " " << c.velocity << " " << c.selected.toStdString();
}

TEST(SheetRules, APullUpwardsGrowsOnlyWhereALargerDetentWaits)
{
    const QStringList both{QStringLiteral("medium"), QStringLiteral("large")};
    const QStringList large{QStringLiteral("large")};
    EXPECT_EQ(SheetRules::dragOffset(120, both, QStringLiteral("medium"), 400, 788), 120);
    EXPECT_EQ(SheetRules::dragOffset(-100, both, QStringLiteral("medium"), 400, 788), -100);
    EXPECT_EQ(SheetRules::dragOffset(-600, both, QStringLiteral("medium"), 400, 788), -388); // stops at large
    EXPECT_EQ(SheetRules::dragOffset(-80, large, QStringLiteral("large"), 788, 788), -10); // resists
    EXPECT_EQ(SheetRules::heightFor(QStringLiteral("medium"), 801, 789), 401);
    EXPECT_EQ(SheetRules::heightFor(QStringLiteral("large"), 801, 789), 789);
}

} // namespace

namespace {

// What a simultaneous drag reports for one press: the changes and the end, with their translations.
struct DragRecord {
    QList<QSizeF> changes;
    QList<std::pair<bool, QSizeF>> activity;
};

std::unique_ptr<platform::SimultaneousDrag> recordingDrag(DragRecord &record, double minimum)
{
    return std::make_unique<platform::SimultaneousDrag>(
        minimum, [&record](QSizeF translation) { record.changes << translation; },
        [&record](bool active, QSizeF translation) { record.activity.append({active, translation}); });
}

} // namespace

TEST(SimultaneousDrag, BeginsAtTheMinimumDistanceAndEndsWhereThePointerIsLifted)
{
    DragRecord record;
    auto drag = recordingDrag(record, 20);
    drag->pointerPressed({100, 100});
    drag->pointerMoved({100, 119}); // short of the distance: no drag yet
    EXPECT_TRUE(record.activity.isEmpty());
    drag->pointerPressed({300, 300}); // a second finger changes nothing
    drag->pointerMoved({112, 116});   // 20 away
    EXPECT_TRUE(drag->isActive());
    // Another item took the pointer: the release tells where it went.
    drag->pointerReleased({100, -200});
    EXPECT_FALSE(drag->isActive());
    EXPECT_EQ(record.changes, (QList<QSizeF>{{12, 16}, {0, -300}}));
    ASSERT_EQ(record.activity.size(), 2);
    EXPECT_TRUE(record.activity[0].first);
    EXPECT_FALSE(record.activity[1].first);
    EXPECT_EQ(record.activity[1].second, QSizeF(0, -300));

    // A press lifted where it went down is no drag; nor is a release without a press.
    record = {};
    drag->pointerPressed({10, 10});
    drag->pointerReleased({12, 11});
    drag->pointerReleased({50, 50});
    EXPECT_TRUE(record.activity.isEmpty());
    EXPECT_TRUE(record.changes.isEmpty());
}

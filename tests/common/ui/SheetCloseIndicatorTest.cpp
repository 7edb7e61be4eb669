/*
 * Checks that addCloseIndicator forces a sheet's drag indicator to be visible, leaves its detents
 * alone and never dismisses the sheet. The first test works on bare presentation options. The
 * second loads Sheet.qml and watches its indicator item change while loaded.
 */
#include "common/ui/SheetCloseIndicator.h"
#include "platform/ui/harness/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using platform::PresentationOptions;

namespace {

TEST(SheetCloseIndicator, ForcesTheIndicatorWhateverTheDetents)
{
    // Covers medium alone, large alone and both, showing the result does not depend on which
    // detents are set.
    for (const QStringList &detents : {QStringList{PresentationOptions::medium}, QStringList{PresentationOptions::large},
                                       QStringList{PresentationOptions::medium, PresentationOptions::large}}) {
        PresentationOptions content;
        content.setDetents(detents);
        WendricCommon::addCloseIndicator(content);
        EXPECT_EQ(content.dragIndicator(), PresentationOptions::Visibility::Visible);
        EXPECT_TRUE(content.dragIndicatorShown());
        EXPECT_EQ(content.detents(), detents); // nothing else changes
    }
    // The modifier never dismisses anything itself.
    platform::Environment environment;
    int dismissed = 0;
    environment.setDismissAction([&] { ++dismissed; });
    PresentationOptions content;
    // The environment's dismiss action is counted, so this call proves the modifier does not
    // trigger a dismissal.
    WendricCommon::addCloseIndicator(content, &environment);
    EXPECT_EQ(dismissed, 0);
}

TEST(SheetCloseIndicator, ASheetWithOneDetentShowsTheIndicator)
{
    platform::Environment environment;
    PresentationOptions content;
    content.setDetents({PresentationOptions::medium});
    qml_testing::QmlHarness harness;
    QObject *sheet = harness.load(QStringLiteral("Sheet.qml"), {{"environment", QVariant::fromValue<QObject *>(&environment)},
                                                                {"presentation", QVariant::fromValue<QObject *>(&content)},
                                                                {"isPresented", true}});
    ASSERT_NE(sheet, nullptr) << harness.errors().join('\n').toStdString();
    auto *indicator = harness.find<QQuickItem>(QStringLiteral("sheetDragIndicator"));
    ASSERT_NE(indicator, nullptr);
    // With a single medium detent the sheet hides the indicator until the modifier is applied.
    EXPECT_FALSE(indicator->isVisible());
    WendricCommon::addCloseIndicator(content, &environment);
    // The change to the options reaches the item that is already loaded, with no reload.
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(sheet->property("visible").toBool()); // still presented: the indicator closes nothing
}

} // namespace

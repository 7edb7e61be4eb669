/*
 * Loads TipsView.qml in a 390 by 700 harness, with a TipsView exposed as the context property
 * view, and drives it through button clicks and direct calls. Page changes are scheduled on the
 * sandbox clock. Each action is therefore followed by wait(), which advances that clock by the
 * view's delay and lets the harness settle the transition before any visible state is read.
 */
#include "app/tips/TipsView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/harness/QmlHarness.h"
#include "support/TestEnvironment.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace records;

using qml_testing::QmlHarness;

namespace {

class TipsViewQml : public ::testing::Test {
protected:
    QQuickItem *item(const QString &name)
    {
        auto *found = harness.find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void load()
    {
        // A null root means the component failed to load; the harness errors are printed with the
        // failure.
        ASSERT_NE(harness.load(QStringLiteral("TipsView.qml"), {{"view", QVariant::fromValue<QObject *>(&view)}}), nullptr)
            << harness.errors().join('\n').toStdString();
    }

    // Runs the page change that an action scheduled, then lets the page transition end.
    void wait()
    {
        sandbox.clock().advance(app::TipsView::pageChangeDelay);
        harness.settle();
    }

    testing_support::Sandbox sandbox;
    PublicSettings settings{std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/group.plist"))};
    platform::Environment environment;
    platform::Binding<bool> highlighted = platform::Binding<bool>::stored(false);
    // Starts on page 0 and shares highlighted, environment and settings with the test, so their
    // effects can be read back afterwards.
    app::TipsView view{highlighted, 0, &environment, &settings};
    QmlHarness harness{QSize(390, 700)};
};

TEST_F(TipsViewQml, ButtonsWalkThePagesAndCloseHidesTheOnboarding)
{
    load();
    EXPECT_TRUE(view.animationTrigger()); // page 0 appeared
    // On page 0 the back button is present but fully transparent.
    EXPECT_EQ(item(QStringLiteral("tipsView.prev"))->opacity(), 0);

    harness.click(item(QStringLiteral("tipsView.next")));
    wait();
    EXPECT_EQ(view.page(), 1);
    EXPECT_TRUE(highlighted.get());
    // The dot for the current page takes the theme's primary colour.
    EXPECT_EQ(item(QStringLiteral("tipsDot1"))->property("color").value<QColor>(), environment.theme()->primary());
    EXPECT_EQ(item(QStringLiteral("tipsView.prev"))->opacity(), 1);

    harness.click(item(QStringLiteral("tipsView.next")));
    wait();
    EXPECT_EQ(view.page(), 2);
    // On the last page the next button is hidden outright rather than faded.
    EXPECT_FALSE(item(QStringLiteral("tipsView.next"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("anywhereRow3"))->property("text").toString(),
              QStringLiteral("Code Scanner Control Widget."));

    harness.click(item(QStringLiteral("tipsView.prev")));
    wait();
    EXPECT_EQ(view.page(), 1);
    harness.click(item(QStringLiteral("tipsView.next")));
    wait();
    harness.click(item(QStringLiteral("tipsView.close")));
    EXPECT_TRUE(settings.hideOnboarding());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(TipsViewQml, EarlierSystemsShowTheShortcutsRow)
{
    // With a 17.4 system version, the third page's rows switch to their older variants.
    environment.setSystemVersion(QVersionNumber(17, 4));
    load();
    view.showNextTip();
    wait();
    view.showNextTip();
    wait();
    EXPECT_EQ(item(QStringLiteral("anywhereRow0"))->property("symbol").toString(), QStringLiteral("plus.square.dashed"));
    EXPECT_EQ(item(QStringLiteral("anywhereRow3"))->property("text").toString(),
              QStringLiteral("Use Shortcuts in your workflow."));
}

} // namespace

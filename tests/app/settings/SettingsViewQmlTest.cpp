/*
 * Exercises the settings sheet through its QML file. A harness loads SettingsView.qml with the
 * view as its property and taps rows and switches found by object name. The tests check both the
 * view's state and what the recording services saw. A 390-wide window 1500 high keeps every row on
 * screen, while the acknowledgments test uses 844 and opens its sheet from C++. Pending clock
 * tasks are run after the actions whose effects are deferred.
 */
#include "SettingsFixture.h"

#include "common/apps/WendricApp.h"
#include "platform/ui/harness/QmlHarness.h"
#include "records/settings/AppStoreURL.h"

#include <QQuickItem>

using namespace records;

using qml_testing::QmlHarness;
using settings_tests::SettingsFixture;

namespace {

class SettingsViewQml : public SettingsFixture {
protected:
    // Looks an item up by object name and records a failure that names it when it is absent.
    QQuickItem *item(QmlHarness &harness, const QString &name)
    {
        auto *found = harness.find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QObject *load(QmlHarness &harness, app::SettingsView &view)
    {
        // After loading, pending clock work runs and the harness settles, so anything the view
        // schedules on appearing is done before the test looks.
        QObject *screen = harness.load(QStringLiteral("SettingsView.qml"), {{"view", QVariant::fromValue<QObject *>(&view)}});
        EXPECT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();
        sandbox.clock().runPending();
        harness.settle();
        return screen;
    }
};

TEST_F(SettingsViewQml, SwitchesAndRowsReachTheViewAndTheSettings)
{
    auto view = makeView();
    QmlHarness harness(QSize(390, 1500));
    ASSERT_NE(load(harness, *view), nullptr);

    // Hidden in fresh settings; the row shows only once onboarding has been hidden, as the next
    // test sets up.
    EXPECT_FALSE(item(harness, "onboardingRow")->isVisible());
    EXPECT_EQ(item(harness, "footerVersion")->property("text").toString(), view->versionLine());

    // The starting value is read rather than assumed, so the check holds whatever the default is.
    const bool trimmed = settings.trimNonURLParts();
    harness.click(item(harness, "trimRowSwitch"));
    sandbox.clock().runPending();
    harness.settle();
    EXPECT_EQ(settings.trimNonURLParts(), !trimmed);
    EXPECT_EQ(item(harness, "trimRowSwitch")->property("checked").toBool(), !trimmed);

    // Switching the lock on asks for no authentication, so the setting and the switch change at
    // once.
    harness.click(item(harness, "lockRowSwitch"));
    EXPECT_TRUE(settings.lockHistory());
    EXPECT_TRUE(item(harness, "lockRowSwitch")->property("checked").toBool());
    // Off needs the owner; refused, the switch springs back on.
    authenticator->outcomes = {platform::ScriptedAuthenticator::Outcome::UserCancel};
    harness.click(item(harness, "lockRowSwitch"));
    sandbox.clock().runPending();
    harness.settle();
    EXPECT_TRUE(settings.lockHistory());
    EXPECT_TRUE(item(harness, "lockRowSwitch")->property("checked").toBool());

    harness.click(item(harness, "moveButtonsRowSwitch"));
    sandbox.clock().runPending();
    // The setting is checked only after pending clock work has run.
    EXPECT_TRUE(settings.moveButtonsToBottom());

    harness.click(item(harness, "makerRow"));
    EXPECT_EQ(openedLinks(), std::vector<QString>{QStringLiteral("https://pallomar.example/")});

    // The export's share sheet comes over the screen and its rows work.
    harness.click(item(harness, "exportRow"));
    // The export row presents a share sheet over the screen; its copy row puts the exported file's
    // URL on the pasteboard.
    harness.click(item(harness, "shareCopy"));
    ASSERT_TRUE(pasteboard->url().has_value());
    EXPECT_TRUE(pasteboard->url()->absoluteString().endsWith(QStringLiteral("/exported_data.csv")));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(SettingsViewQml, OnboardingRowClosesTheSheet)
{
    // Set before the view is made, so the onboarding row is offered.
    settings.setHideOnboarding(true);
    auto view = makeView();
    QmlHarness harness(QSize(390, 1500));
    ASSERT_NE(load(harness, *view), nullptr);
    QQuickItem *row = item(harness, "onboardingRow");
    ASSERT_TRUE(row->isVisible());
    harness.click(row);
    // Clicking clears the setting and asks the environment to dismiss, once.
    EXPECT_FALSE(settings.hideOnboarding());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SettingsViewQml, ShareTheAppSheetOpensOverTheSettings)
{
    auto view = makeView();
    QmlHarness harness(QSize(390, 1500));
    ASSERT_NE(load(harness, *view), nullptr);
    harness.click(item(harness, "shareRow"));
    // The share row sets the view's presenting flag, and the sheet's copy button shows in the same
    // scene.
    EXPECT_TRUE(view->isPresentingShareTheAppSheet());
    QQuickItem *copy = item(harness, "shareTheAppCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    harness.click(copy);
    EXPECT_EQ(pasteboard->string(), appStoreURL().absoluteString());
    // After copying, the button's symbol turns into a checkmark.
    EXPECT_EQ(copy->property("symbol").toString(), QStringLiteral("checkmark"));
    harness.click(item(harness, "shareTheAppStore"));
    EXPECT_EQ(openedLinks(), std::vector<QString>{appStoreURL().absoluteString()});
    // Escape closes the sheet and clears the view's flag.
    harness.key(Qt::Key_Escape);
    EXPECT_FALSE(view->isPresentingShareTheAppSheet());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(SettingsViewQml, BillboardRowsOpenTheirPagesAndTheFirstDropsTheBadge)
{
    auto view = makeView();
    QmlHarness harness(QSize(390, 1500));
    ASSERT_NE(load(harness, *view), nullptr);
    // Only the first billboard row carries the new badge. Tapping the third row keeps it, and
    // tapping the first drops it. Each tap opens its app's link, in tap order.
    EXPECT_TRUE(item(harness, "newBadge0")->isVisible());
    EXPECT_FALSE(item(harness, "newBadge1")->isVisible());
    harness.click(item(harness, "billboardRow2"));
    EXPECT_TRUE(item(harness, "newBadge0")->isVisible());
    harness.click(item(harness, "billboardRow0"));
    EXPECT_FALSE(item(harness, "newBadge0")->isVisible());
    EXPECT_EQ(openedLinks(),
              (std::vector<QString>{WendricCommon::WendricApp(WendricCommon::WendricApp::sondrafel).link().absoluteString(),
                                    WendricCommon::WendricApp(WendricCommon::WendricApp::tallowick).link().absoluteString()}));
}

TEST_F(SettingsViewQml, AcknowledgmentsOpenAtMediumHeightAndOpenTheProjectPages)
{
    auto view = makeView();
    QmlHarness harness(QSize(390, 844));
    ASSERT_NE(load(harness, *view), nullptr);
    view->showAcknowledgments(); // the row lies below the fold of this window
    harness.settle();
    auto *sheet = harness.find<QObject>(QStringLiteral("acknowledgmentsSheet"));
    ASSERT_NE(sheet, nullptr);
    // The sheet opens at the medium detent, allows no other, and shows a drag indicator.
    EXPECT_EQ(sheet->property("selectedDetent").toString(), QStringLiteral("medium"));
    EXPECT_EQ(sheet->property("detents").toStringList(), QStringList{QStringLiteral("medium")});
    EXPECT_TRUE(sheet->property("dragIndicatorShown").toBool());
    EXPECT_EQ(item(harness, "projectLicence0")->property("text").toString(), QStringLiteral("Apache License 2.0"));
    // The two project rows open their pages in click order once pending clock work has run.
    harness.click(item(harness, "projectRow0"));
    harness.click(item(harness, "projectRow1"));
    sandbox.clock().runPending();
    EXPECT_EQ(openedLinks(), (std::vector<QString>{QStringLiteral("https://github.com/zxing-cpp/zxing-cpp"),
                                                   QStringLiteral("https://www.qt.io/")}));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace

/*
 * Tests the settings view's logic in C++ without its QML: the history lock switch and its
 * authentication, CSV export to the share sheet and its failures, the footer's version text, the
 * buttons and their analytics signals, and the billboard badge kept in the defaults file. Each
 * test builds a view on the fixture's recorders and runs deferred work with the sandbox clock.
 * Because sent() returns every signal in order, each expected vector states both which signals
 * fire and which do not.
 */
#include "SettingsFixture.h"

#include "app/settings/BillboardView.h"
#include "common/MakerInfo.h"
#include "common/apps/WendricApp.h"
#include "common/ui/UIViewControllerWrapper.h"
#include "platform/ui/ActivityViewController.h"
#include "records/settings/AppStoreURL.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace records;

using settings_tests::SettingsFixture;
using Outcome = platform::ScriptedAuthenticator::Outcome;

namespace {

using Sent = std::vector<std::pair<QString, std::optional<double>>>;

class SettingsViewTest : public SettingsFixture {
protected:
    // A shown window: the scene the share sheet of the export is presented in.
    std::unique_ptr<QQuickView> showWindow()
    {
        auto window = std::make_unique<QQuickView>();
        window->resize(390, 844);
        window->show();
        // The test fails if the window is not exposed within QTest's wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
};

TEST_F(SettingsViewTest, LockSwitchLocksAtOnceAndUnlocksOnlyWithAuthentication)
{
    auto view = makeView();
    // appear() with the setting off leaves the switch off and sends nothing.
    view->appear();
    EXPECT_TRUE(view->lockSwitchEnabled());
    EXPECT_TRUE(sent().empty()); // the switch already shows the setting: off

    // Switching on writes the setting at once, without a prompt, and sends 1.0.
    view->setLocalAuthenticationSwitch(true);
    EXPECT_TRUE(settings.lockHistory());
    EXPECT_TRUE(authenticator->reasons.empty()); // no prompt
    EXPECT_EQ(sent(), (Sent{{QStringLiteral("Settings.lockHistory"), 1.0}}));

    // Refused: the switch comes back on, the setting never went off.
    authenticator->outcomes = {Outcome::UserCancel, Outcome::Success};
    // The setting stays on while the prompt is pending. Only after pending clock work does the
    // cancel resolve and put the switch back on, with one prompt reason recorded.
    view->setLocalAuthenticationSwitch(false);
    EXPECT_TRUE(settings.lockHistory());
    sandbox.clock().runPending();
    EXPECT_TRUE(view->localAuthenticationSwitch());
    EXPECT_TRUE(settings.lockHistory());
    EXPECT_EQ(authenticator->reasons.size(), 1u);

    // This attempt meets Success, so once the clock work runs, the setting and the switch both go
    // off.
    view->setLocalAuthenticationSwitch(false);
    sandbox.clock().runPending();
    EXPECT_FALSE(settings.lockHistory());
    EXPECT_FALSE(view->localAuthenticationSwitch());
    // Three entries in order: the first switch-on, another 1.0, and the 0.0 of the switch-off that
    // went through; the refused attempt sends no 0.0.
    EXPECT_EQ(sent(), (Sent{{QStringLiteral("Settings.lockHistory"), 1.0},
                            {QStringLiteral("Settings.lockHistory"), 1.0},
                            {QStringLiteral("Settings.lockHistory"), 0.0}}));
}

TEST_F(SettingsViewTest, OpeningWithTheLockOnMovesTheSwitchAndSendsOne)
{
    settings.setLockHistory(true);
    auto view = makeView();
    // Before appear(), the switch is off whatever the setting says; appear() moves it to the
    // stored on and sends a single signal.
    EXPECT_FALSE(view->localAuthenticationSwitch());
    view->appear();
    EXPECT_TRUE(view->localAuthenticationSwitch());
    EXPECT_TRUE(settings.lockHistory());
    EXPECT_EQ(sent(), (Sent{{QStringLiteral("Settings.lockHistory"), 1.0}}));
}

TEST_F(SettingsViewTest, WithoutAuthenticationTheSwitchIsDisabledInTheSettingsPosition)
{
    // With authentication unavailable, the switch is disabled yet still shows the stored value.
    authenticator->unavailable = platform::LAError{platform::LAError::PasscodeNotSet, QStringLiteral("Passcode not set.")};
    settings.setLockHistory(true);
    auto view = makeView();
    view->appear();
    EXPECT_FALSE(view->lockSwitchEnabled());
    EXPECT_TRUE(view->localAuthenticationSwitch());
}

TEST_F(SettingsViewTest, LockSwitchTitleFollowsTheBiometry)
{
    auto view = makeView();
    authenticator->type = platform::LABiometryType::FaceID;
    EXPECT_EQ(view->lockSwitchTitle(), QStringLiteral("Lock history with Face ID"));
    // Any type other than Face ID, None included, gives the Touch ID title.
    for (auto type : {platform::LABiometryType::TouchID, platform::LABiometryType::None}) {
        authenticator->type = type;
        EXPECT_EQ(view->lockSwitchTitle(), QStringLiteral("Lock history with Touch ID"));
    }
}

TEST_F(SettingsViewTest, ExportOfAnEmptyStoreReachesTheShareSheet)
{
    auto window = showWindow();
    auto view = makeView();
    // With nothing stored, the share sheet becomes the top view controller and holds a file URL.
    // The file holds only the header line, and the exportCSV signal carries no number.
    view->exportCSV();
    auto *sheet = qobject_cast<platform::UIActivityViewController *>(WendricCommon::UIViewControllerWrapper::topViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->activityItem().isFileURL());
    QFile file(sheet->activityItem().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 1); // the header line only
    EXPECT_EQ(sent(), (Sent{{QStringLiteral("Settings.exportCSV"), std::nullopt}}));
}

TEST_F(SettingsViewTest, FailedExportShowsAndSendsNothing)
{
    auto window = showWindow();
    auto view = makeView();
    const QString exported = sandbox.runtimeFolder() + QStringLiteral("/vellumo/") + DataModel::csvFileName;
    DataModel::shared(); // the store is open before the disk fills
    const std::pair<const char *, std::function<void()>> failures[] = {
        {"a full disk", [&] {
             // The full disk lasts only for this scope, so it ends when the export call returns.
             testing_support::FullDisk full(0);
             view->exportCSV();
         }},
        // A folder where the file should go: it can be neither removed nor replaced.
        {"a folder in the file's place", [&] {
             // The child keeps the folder non-empty. Removing the folder before the checks means
             // that anything still at the path would be a file left by the export.
             ASSERT_TRUE(QDir().mkpath(exported + QStringLiteral("/inside")));
             view->exportCSV();
             QDir(exported).removeRecursively();
         }},
    };
    // For each failure: nothing is presented over the root, no signal has been sent so far, and no
    // file is left at the export path.
    for (const auto &[name, exportWith] : failures) {
        exportWith();
        auto *top = WendricCommon::UIViewControllerWrapper::topViewController();
        ASSERT_NE(top, nullptr) << name;
        EXPECT_EQ(top->presentingViewController(), nullptr) << name; // the window's root: nothing presented
        EXPECT_TRUE(sent().empty()) << name;
        EXPECT_FALSE(QFileInfo::exists(exported)) << name;
    }
}

TEST_F(SettingsViewTest, FooterLines)
{
    const auto lines = [](QVariantMap info) {
        // Each case builds a bundle at an empty path from just the info dictionary given.
        return app::SettingsView::versionText(platform::Bundle(QStringLiteral("/nowhere"), std::nullopt, info));
    };
    auto noBuild = lines({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.0")}});
    // A missing build number shows as Error in its place, and a missing display name falls back to
    // the default name.
    EXPECT_EQ(noBuild.version, QStringLiteral("v3.0(build Error)"));
    EXPECT_EQ(noBuild.displayName, QStringLiteral("Vellumo"));
    auto full = lines({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1")},
                       {QStringLiteral("CFBundleVersion"), QStringLiteral("57")},
                       {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Vellumo Beta")}});
    EXPECT_EQ(full.version, QStringLiteral("v2.1(build 57)"));
    EXPECT_EQ(full.displayName, QStringLiteral("Vellumo Beta"));
    // A number where the build should be is no text.
    EXPECT_EQ(lines({{QStringLiteral("CFBundleVersion"), 57}}).version, QStringLiteral("vError(build Error)"));
}

TEST_F(SettingsViewTest, ButtonsAndTheirSignals)
{
    settings.setHideOnboarding(true);
    auto view = makeView();
    // With onboarding hidden, the row is offered.
    EXPECT_TRUE(view->showsOnboardingRow());

    view->showOnboardingAgain();
    EXPECT_FALSE(settings.hideOnboarding());
    EXPECT_EQ(dismissals, 1);

    // Only showOnboardingAgain and shareThisApp send signals among these calls; the
    // acknowledgments and the maker website add none to the list below.
    view->shareThisApp();
    EXPECT_TRUE(view->isPresentingShareTheAppSheet());
    view->showAcknowledgments();
    EXPECT_TRUE(view->isPresentingAcknowledgments());
    view->openMakerWebsite();
    EXPECT_EQ(openedLinks(), std::vector<QString>{WendricCommon::makerWebsite().absoluteString()});
    EXPECT_EQ(WendricCommon::makerWebsite().absoluteString(), QStringLiteral("https://pallomar.example/"));

    // Moving the buttons counts each change, not each write.
    settings.setMoveButtonsToBottom(true);
    sandbox.clock().runPending();
    // This second write repeats true, so it adds no signal; the change to true sends 1.0 and the
    // change back to false sends 0.0.
    settings.setMoveButtonsToBottom(true);
    sandbox.clock().runPending();
    settings.setMoveButtonsToBottom(false);
    sandbox.clock().runPending();
    EXPECT_EQ(sent(), (Sent{{QStringLiteral("Settings.showOnboardingAgain"), std::nullopt},
                            {QStringLiteral("Settings.shareThisApp"), std::nullopt},
                            {QStringLiteral("Settings.moveButtonsToBottom"), 1.0},
                            {QStringLiteral("Settings.moveButtonsToBottom"), 0.0}}));
}

TEST_F(SettingsViewTest, ShareThisAppAgainRightAfterClosingSendsButDoesNotStayUp)
{
    auto view = makeView();
    view->shareThisApp();
    // The user closes the sheet two seconds after the first share. A second share 0.3 s later is
    // counted as a signal but leaves the sheet closed.
    sandbox.clock().advance(2);
    view->setIsPresentingShareTheAppSheet(false); // closed by the user
    sandbox.clock().advance(0.3);
    view->shareThisApp();
    EXPECT_FALSE(view->isPresentingShareTheAppSheet());
    EXPECT_EQ(sent().size(), 2u);
    // The sheet shares this product's store page.
    EXPECT_EQ(view->shareTheAppSheet()->content()->appURL(), appStoreURL());
}

TEST_F(SettingsViewTest, BadgeGoesWithTheFirstRowOnlyAndStaysGone)
{
    auto view = makeView();
    app::BillboardView *billboard = view->billboard();
    // Three rows, shown in the order that shownApps lists the apps.
    ASSERT_EQ(billboard->rows().size(), 3);
    EXPECT_EQ(app::BillboardView::shownApps(),
              (QList<WendricCommon::WendricApp>{WendricCommon::WendricApp::tallowick, WendricCommon::WendricApp::marrowlit,
                                                WendricCommon::WendricApp::sondrafel}));
    EXPECT_TRUE(billboard->showsBadge(0));

    // Taps on rows 1, 2 and 0 open the second, third and first shown apps' links, in that order;
    // only the tap on row 0 drops the badge.
    billboard->tapRow(1);
    billboard->tapRow(2);
    EXPECT_TRUE(billboard->showsBadge(0));
    billboard->tapRow(0);
    EXPECT_FALSE(billboard->showsBadge(0));
    EXPECT_EQ(openedLinks(), (std::vector<QString>{WendricCommon::WendricApp(WendricCommon::WendricApp::marrowlit).link().absoluteString(),
                                                   WendricCommon::WendricApp(WendricCommon::WendricApp::sondrafel).link().absoluteString(),
                                                   WendricCommon::WendricApp(WendricCommon::WendricApp::tallowick).link().absoluteString()}));

    // What the next start reads: the program's defaults file, read afresh.
    platform::UserDefaults nextStart(platform::UserDefaults::standard().filePath());
    // The badge flag is stored as false under BillboardView.showNew in the standard defaults file,
    // and a view made afterwards reads it and shows no badge.
    EXPECT_EQ(nextStart.object(QStringLiteral("BillboardView.showNew")), QVariant(false));
    auto reopened = makeView();
    EXPECT_FALSE(reopened->billboard()->showsBadge(0));
}

} // namespace

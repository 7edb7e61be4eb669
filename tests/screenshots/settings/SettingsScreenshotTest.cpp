/*
 * Screenshots of the settings sheet as the favourites' gear opens it, and of the share-the-app and
 * acknowledgments sheets opened from it. The fixture makes a scripted authenticator the shared one
 * for its life and puts the previous one back only after the screen is gone. Each test sets its
 * stored settings before `openSettings`, which builds the main screen.
 */
#include "screenshots/support/MainScreenShots.h"

#include "app/main/ContentView.h"
#include "app/settings/SettingsView.h"
#include "platform/auth/LocalAuthentication.h"
#include "records/settings/PublicSettings.h"

using screenshots::MainScreenShots;

namespace {

// The settings sheet as the favourites' gear opens it, and the sheets the settings open over it.
class SettingsScreenshot : public MainScreenShots {
protected:
    // `setShared` hands back the authenticator it replaces, kept here for the destructor.
    SettingsScreenshot() { previousAuthenticator = platform::Authenticator::setShared(authenticator); }
    ~SettingsScreenshot() override
    {
        // The screen is destroyed while the scripted authenticator is still the shared one.
        screen.reset();
        platform::Authenticator::setShared(previousAuthenticator);
    }

    app::SettingsView &openSettings()
    {
        open();
        screen->click(item(QStringLiteral("favoriteListView.settings")));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return and cannot be used in a
        // function returning a reference.
        EXPECT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
        return *screen->content().settingsView();
    }
    // The sheet of that name shows its drag indicator and the item of that name.
    void shootSheet(const QString &name, const QString &sheet, const QString &shown)
    {
        // Prefixes the name, e.g. "settings-sheet", and `shoot` appends "-light.png" or
        // "-dark.png".
        shoot(QStringLiteral("settings-") + name, [&](const QImage &image) {
            EXPECT_TRUE(screenshots::drawsIndicator(image, screen->inSheet(sheet, QStringLiteral("sheetDragIndicator"))));
            EXPECT_TRUE(screenshots::drawsSomething(image, screen->inSheet(sheet, shown))) << shown.toStdString();
        });
    }

    std::shared_ptr<platform::ScriptedAuthenticator> authenticator = std::make_shared<platform::ScriptedAuthenticator>();
    std::shared_ptr<platform::Authenticator> previousAuthenticator;
};

TEST_F(SettingsScreenshot, SheetWithoutTheOnboardingRow)
{
    // The scripted authenticator reports Face ID before the sheet is built.
    authenticator->type = platform::LABiometryType::FaceID;
    records::PublicSettings::shared().setHideOnboarding(false);
    openSettings();
    shootSheet(QStringLiteral("sheet"), QStringLiteral("settingsSheet"), QStringLiteral("exportRow"));
}

TEST_F(SettingsScreenshot, SheetWithTheOnboardingRowAndTheLockOn)
{
    // Only the lock changes here; the onboarding setting keeps what the base fixture's constructor
    // set.
    records::PublicSettings::shared().setLockHistory(true);
    openSettings();
    shootSheet(QStringLiteral("sheet-onboarding"), QStringLiteral("settingsSheet"), QStringLiteral("exportRow"));
}

TEST_F(SettingsScreenshot, ShareTheAppSheet)
{
    // Opens the share sheet from the settings view that `openSettings` returns.
    openSettings().shareThisApp();
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("shareTheAppSheet")));
    shootSheet(QStringLiteral("share-the-app"), QStringLiteral("shareTheAppSheet"), QStringLiteral("shareTheAppCode"));
}

TEST_F(SettingsScreenshot, AcknowledgmentsSheet)
{
    openSettings().showAcknowledgments();
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("acknowledgmentsSheet")));
    // The first project row of the acknowledgments is the item that must show.
    shootSheet(QStringLiteral("acknowledgments"), QStringLiteral("acknowledgmentsSheet"),
               QStringLiteral("projectRow0"));
}

} // namespace

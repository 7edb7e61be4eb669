#include "app/settings/SettingsFixture.h"

#include "platform/ui/harness/QmlHarness.h"
#include "screenshots/support/Screenshots.h"

#include <QQmlComponent>
#include <QQuickView>

using settings_tests::SettingsFixture;

namespace {

class SettingsScreenshot : public SettingsFixture {
protected:
    void SetUp() override
    {
        static const bool installed = [] {
            qml_testing::QmlHarness::animationDriver().install();
            return true;
        }();
        Q_UNUSED(installed);
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            sandbox.clock().runPending();
            qml_testing::QmlHarness::animationDriver().advanceBy(2000);
        }
        QCoreApplication::processEvents();
    }

    // Shows a fresh settings sheet in light and in dark and writes settings-<name>-<scheme>.png.
    void shoot(const QString &name, const std::function<void(app::SettingsView &)> &beforeShot = {})
    {
        for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
            environment.setColorScheme(scheme);
            auto view = makeView();
            QQuickView window;
            window.setResizeMode(QQuickView::SizeRootObjectToView);
            window.setColor(Qt::black);
            QQmlComponent host(window.engine());
            host.setData(screenshots::sheetHostQml("Vellumo.App", "SettingsView"), QUrl(QStringLiteral("qrc:/SettingsScreenshotHost.qml")));
            QObject *root = host.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue<QObject *>(view.get())}});
            ASSERT_NE(root, nullptr) << host.errorString().toStdString();
            window.setContent(host.url(), &host, root);
            window.resize(390, 844);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            if (beforeShot)
                beforeShot(*view);
            settle();
            const QString file = screenshots::save(
                window, QStringLiteral("settings-%1-%2").arg(name, scheme == platform::Environment::ColorScheme::Dark
                                                                     ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
            EXPECT_FALSE(file.isEmpty()) << name.toStdString();
        }
    }
};

TEST_F(SettingsScreenshot, SheetWithoutTheOnboardingRow)
{
    authenticator->type = platform::LABiometryType::FaceID;
    shoot(QStringLiteral("sheet"));
}

TEST_F(SettingsScreenshot, SheetWithTheOnboardingRowAndTheLockOn)
{
    settings.setHideOnboarding(true);
    settings.setLockHistory(true);
    shoot(QStringLiteral("sheet-onboarding"));
}

TEST_F(SettingsScreenshot, ShareTheAppSheet)
{
    shoot(QStringLiteral("share-the-app"), [](app::SettingsView &view) { view.shareThisApp(); });
}

TEST_F(SettingsScreenshot, AcknowledgmentsSheet)
{
    shoot(QStringLiteral("acknowledgments"), [](app::SettingsView &view) { view.showAcknowledgments(); });
}

} // namespace

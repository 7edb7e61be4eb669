#include "app/services/ServicesFixture.h"
#include "screenshots/support/Screenshots.h"

#include "app/VellumoApp.h"
#include "app/main/ContentView.h"
#include "platform/ui/harness/QmlHarness.h"
#include "records/settings/PublicSettings.h"

#include <QQuickItem>

using namespace records;

namespace {

using Scheme = platform::Environment::ColorScheme;

// The whole window as a person sees it, in the light and the dark appearance.
class ContentViewScreenshot : public ServicesTest {
protected:
    ContentViewScreenshot()
    {
        PublicSettings::shared().setHideOnboarding(true);
        PublicSettings::shared().setMoveButtonsToBottom(false);
    }
    ~ContentViewScreenshot() override
    {
        harness.reset();
        application.reset();
        PublicSettings::shared().setHideOnboarding(false);
        PublicSettings::shared().setMoveButtonsToBottom(false);
    }

    app::ContentView &open()
    {
        application = std::make_unique<app::VellumoApp>(&environment);
        application->launch({}, &main());
        harness = std::make_unique<qml_testing::QmlHarness>(QSize(390, 844));
        QObject *view = harness->load(QStringLiteral("ContentView.qml"),
                                      {{"object", QVariant::fromValue(application->contentView())}});
        EXPECT_NE(view, nullptr) << harness->errors().join('\n').toStdString();
        return *application->contentView();
    }

    // Writes NAME-light.png and NAME-dark.png; `prepare` runs in each appearance before the picture.
    void shoot(const QString &name, const std::function<void()> &prepare = {})
    {
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            environment.setColorScheme(scheme);
            if (prepare)
                prepare();
            harness->settle();
            const QString suffix = scheme == Scheme::Light ? QStringLiteral("-light") : QStringLiteral("-dark");
            EXPECT_FALSE(screenshots::save(harness->view(), QStringLiteral("app-") + name + suffix).isEmpty());
        }
    }

    platform::Environment environment;
    std::unique_ptr<app::VellumoApp> application;
    std::unique_ptr<qml_testing::QmlHarness> harness;
};

TEST_F(ContentViewScreenshot, CodesInBothListsWithTheButtonsOnTopAndAtTheBottom)
{
    addFavorite("https://example.org/menu", 2, QStringLiteral("Lunch menu"));
    addFavorite("WIFI:S:Garden;T:WPA;P:sunflower;;", 1, QStringLiteral("Garden Wi-Fi"));
    addHistory("https://example.org/tickets/4711");
    addHistory("mailto:hello@example.org");
    addHistory("Meet at the north entrance at 10.");
    main().save();
    open();
    sandbox.clock().runPending();
    shoot(QStringLiteral("codes-buttons-top"));
    PublicSettings::shared().setMoveButtonsToBottom(true);
    sandbox.clock().runPending(); // the setting announces its change on the next turn
    shoot(QStringLiteral("codes-buttons-bottom"));
}

TEST_F(ContentViewScreenshot, TheFirstStartWithTheTipsOnEachPage)
{
    PublicSettings::shared().setHideOnboarding(false);
    sandbox.clock().runPending();
    app::ContentView &content = open();
    ASSERT_NE(content.tipsView(), nullptr);
    for (int page = 1; page <= 3; ++page) {
        shoot(QStringLiteral("first-start-tips-page-%1").arg(page));
        content.tipsView()->showNextTip();
        sandbox.clock().advance(0.1);
        sandbox.clock().runPending();
    }
}

TEST_F(ContentViewScreenshot, TheTwoImportToasts)
{
    app::ContentView &content = open();
    shoot(QStringLiteral("toast-no-new-content"), [&] { content.setIsPresentedNoNewContentAlert(true); });
    content.setIsPresentedNoNewContentAlert(false);
    shoot(QStringLiteral("toast-no-code-in-image"), [&] { content.setIsPresentedNoCodeInImageAlert(true); });
}

} // namespace

#pragma once

// Screenshots of the window as the program builds it: the main screen and the sheets it presents, opened as the
// program opens them, in the light and the dark appearance. Each picture is checked for what it must show. The main
// queue's delays wait for the test's clock, so nothing hides itself between two pictures.
// Header-only.

#include "app/main/MainScreen.h"
#include "app/services/ServicesFixture.h"
#include "screenshots/support/Screenshots.h"

#include "records/settings/PublicSettings.h"

#include <functional>
#include <memory>

namespace screenshots {

class MainScreenShots : public ServicesTest {
protected:
    using Scheme = platform::Environment::ColorScheme;

    MainScreenShots()
    {
        records::PublicSettings::shared().setHideOnboarding(true);
        records::PublicSettings::shared().setMoveButtonsToBottom(false);
    }
    ~MainScreenShots() override { screen.reset(); }

    main_screen::MainScreen &open(QSize size = QSize(390, 844))
    {
        screen = std::make_unique<main_screen::MainScreen>(sandbox, environment, main(), size,
                                                           main_screen::MainScreen::Delays::Manual);
        EXPECT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
        return *screen;
    }

    // Writes NAME-light.png and NAME-dark.png of the window; `prepare` runs in each appearance before its picture,
    // `check` asserts on each picture what it must show.
    void shoot(const QString &name, const std::function<void(const QImage &)> &check,
               const std::function<void()> &prepare = {})
    {
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            environment.setColorScheme(scheme);
            if (prepare)
                prepare();
            QQuickWindow *window = screen->window();
            window->grabWindow(); // the first frame fills the effects' layers
            const QImage image = window->grabWindow();
            ASSERT_FALSE(image.isNull());
            const QString file = outputFolder() + QLatin1Char('/') + name +
                                 (scheme == Scheme::Light ? QStringLiteral("-light.png") : QStringLiteral("-dark.png"));
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            SCOPED_TRACE(file.toStdString());
            check(image);
        }
        EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
    }

    QQuickItem *item(const QString &name) const
    {
        auto *found = screen->find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    platform::Environment environment;
    std::unique_ptr<main_screen::MainScreen> screen;
};

} // namespace screenshots

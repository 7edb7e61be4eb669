#pragma once

// What the main screen's window tests share: the screen over the sandboxed store, tips hidden and the buttons at
// the top unless a test says otherwise, favourites "f0" (listed first) onwards and history entries "history 0"
// onwards (the last added listed first).

#include "app/main/MainScreen.h"
#include "app/services/ServicesFixture.h"

#include "platform/runtime/MainQueue.h"
#include "records/settings/PublicSettings.h"

#include <QQuickItem>

#include <memory>

namespace main_screen {

class MainScreenTest : public ServicesTest {
protected:
    MainScreenTest()
    {
        records::PublicSettings::shared().setHideOnboarding(true);
        records::PublicSettings::shared().setMoveButtonsToBottom(false);
    }
    // The window goes before the store.
    ~MainScreenTest() override { screen.reset(); }

    // With `titled`, favourite i is titled "Favourite i".
    void fill(int favorites, int histories, bool titled = false)
    {
        for (int i = 0; i < favorites; ++i) {
            addFavorite(QStringLiteral("f%1").arg(i), 100 - i,
                        titled ? std::optional<QString>(QStringLiteral("Favourite %1").arg(i)) : std::nullopt);
        }
        for (int i = 0; i < histories; ++i)
            addHistory(QStringLiteral("history %1").arg(i));
        main().save();
    }

    MainScreen &open(QSize size = QSize(390, 844))
    {
        screen = std::make_unique<MainScreen>(sandbox, environment, main(), size);
        EXPECT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
        return *screen;
    }

    QQuickItem *item(const QString &name) const
    {
        auto *found = screen->find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Lets everything the main queue holds for the next `seconds` run: work queued before this runs before it ends.
    static void letMainQueueRun(double seconds)
    {
        bool reached = false;
        platform::MainQueue::asyncAfter(seconds, [&reached] { reached = true; });
        EXPECT_TRUE(MainScreen::waitFor([&reached] { return reached; }));
    }

    platform::Environment environment;
    std::unique_ptr<MainScreen> screen;
};

} // namespace main_screen

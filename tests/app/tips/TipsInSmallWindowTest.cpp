/*
 * Builds the whole main screen at each window size below with the onboarding shown, waits for the
 * first tips page's two sample codes to finish their entry animation, and then checks the layout.
 * frame() looks items up by object name and maps them into scene coordinates, so the card and its
 * children are compared in one space. The card's padded area is the reference: each text and
 * sample code must lie inside it, and the texts must wrap to its width.
 */
#include "app/main/MainScreen.h"
#include "app/services/ServicesFixture.h"

#include "records/settings/PublicSettings.h"

#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;

class TipsInSmallWindow : public ServicesTest, public ::testing::WithParamInterface<QSize> {
protected:
    // Clears the shared hidden-onboarding flag before any test body builds the screen, so the tips
    // card is expected to be there.
    TipsInSmallWindow() { PublicSettings::shared().setHideOnboarding(false); }
    // Releases the screen in the destructor body, while the environment and the base fixture's
    // services still exist.
    ~TipsInSmallWindow() override { screen.reset(); }

    QRectF frame(const QString &name) const
    {
        auto *found = screen->find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        // A missing item gives an empty rectangle, which no drawn area contains, so the
        // containment check below fails as well as the lookup.
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
    }

    platform::Environment environment;
    std::unique_ptr<MainScreen> screen;
};

// Every text and sample code of the first page, in its settled place, lies inside the part of the card that is
// drawn (the card less its padding, where the content is clipped), however narrow the window.
TEST_P(TipsInSmallWindow, TheFirstPageFitsInsideItsCard)
{
    screen = std::make_unique<MainScreen>(sandbox, environment, main(), GetParam());
    ASSERT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
    auto *foo = screen->find<QQuickItem>(QStringLiteral("sampleCodeFoo"));
    auto *bar = screen->find<QQuickItem>(QStringLiteral("sampleCodeBar"));
    ASSERT_TRUE(foo && bar);
    // Positions are compared only once both sample codes have reached their final tilt of -10 and
    // 10 degrees and full opacity. Frames in the middle of the animation can lie elsewhere.
    ASSERT_TRUE(MainScreen::waitFor([&] {
        return foo->rotation() == -10 && bar->rotation() == 10 && foo->opacity() == 1 && bar->opacity() == 1;
    }));

    // Shrinks each side by 18: for example, a card 300 wide at x 10 leaves x 28 and a width of
    // 264.
    const QRectF drawn = frame(QStringLiteral("tipsCard")).adjusted(18, 18, -18, -18);
    for (const char *name : {"sampleCodeFoo", "sampleCodeBar", "welcomeTitle", "welcomeText"}) {
        const QRectF shown = frame(QString::fromLatin1(name));
        EXPECT_TRUE(drawn.contains(shown)) << name << " at " << shown.x() << ", " << shown.y() << " size "
                                           << shown.width() << " x " << shown.height() << "; the card shows "
                                           << drawn.x() << ", " << drawn.y() << " size " << drawn.width() << " x "
                                           << drawn.height();
    }
    // The texts wrap instead of running on past the card.
    for (const char *name : {"welcomeTitle", "welcomeText"}) {
        auto *text = screen->find<QQuickItem>(QString::fromLatin1(name));
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->property("contentWidth").toDouble(), drawn.width()) << name;
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TipsInSmallWindow, ::testing::Values(QSize(320, 500), QSize(390, 844)),
                         main_screen::windowSizeName);

} // namespace

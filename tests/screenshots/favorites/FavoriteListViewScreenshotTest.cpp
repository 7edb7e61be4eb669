/*
 * Screenshot tests of the favourites section. A small QML host places FavoriteListView on the
 * theme's background and receives the fixture's view as a required property. shoot() builds a
 * fresh window for each colour scheme and settles its animations by advancing the shared animation
 * driver. It can run a hook before and after the shot, and it saves one PNG per scheme. Tests add
 * favourites with addSample if they need any, then build the view with makeView, then shoot.
 */
#include "screens/favorites/FavoritesFixture.h"

#include "platform/ui/harness/QmlHarness.h"
#include "screenshots/support/Screenshots.h"

#include <QQmlComponent>
#include <QQuickView>
#include <QTest>

#include <functional>

using favorites_tests::FavoritesFixture;

namespace {

// The section as the main screen shows it: on the screen's background, a little below the top.
const char *hostQml = R"(
import QtQuick
import Vellumo.Screens

Rectangle {
    id: host
    required property QtObject view
    color: host.view.environment.theme.background

    FavoriteListView {
        y: 60
        width: host.width
        view: host.view
    }
}
)";

class FavoriteListViewScreenshot : public FavoritesFixture {
protected:
    void SetUp() override
    {
        // The static initializer installs the animation driver only once per process, however many
        // tests run.
        static const bool installed = [] {
            qml_testing::QmlHarness::animationDriver().install();
            return true;
        }();
        Q_UNUSED(installed);
    }

    // Four rounds of event processing, each advancing animations by 2000, then one more round so
    // that updates posted by the last step are handled too.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            qml_testing::QmlHarness::animationDriver().advanceBy(2000);
        }
        QCoreApplication::processEvents();
    }

    // Shows the section in a phone-sized window, in light and in dark, and writes one PNG each.
    // `shown` names the item the picture must show drawn.
    void shoot(const QString &name, const QString &shown, const std::function<void()> &beforeShot = {},
               const std::function<void()> &afterShot = {})
    {
        for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
            // Each scheme gets its own window and component, so nothing from the previous shot
            // carries over.
            environment.setColorScheme(scheme);
            QQuickView window;
            window.setResizeMode(QQuickView::SizeRootObjectToView);
            QQmlComponent host(window.engine());
            // The URL only names the inline QML for errors and relative lookups; the data passed
            // here is what gets compiled.
            host.setData(hostQml, QUrl(QStringLiteral("qrc:/FavoritesScreenshotHost.qml")));
            QObject *root = host.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue<QObject *>(view.get())}});
            ASSERT_NE(root, nullptr) << host.errorString().toStdString();
            // Hands the root that was already created to the view, together with its component,
            // instead of letting the view create another one.
            window.setContent(host.url(), &host, root);
            window.resize(390, 844);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // The grab forces a first frame; the settle after it, and the one after the hook, let
            // animations finish before the picture is saved.
            window.grabWindow();
            settle();
            if (beforeShot)
                beforeShot();
            window.grabWindow();
            settle();
            const QString scheme_ = scheme == platform::Environment::ColorScheme::Dark ? QStringLiteral("dark")
                                                                                        : QStringLiteral("light");
            const QString file = screenshots::save(window, QStringLiteral("favorites-%1-%2").arg(name, scheme_));
            EXPECT_FALSE(file.isEmpty());
            EXPECT_TRUE(screenshots::drawsSomething(
                QImage(file), qml_testing::QmlHarness::findItem(window.contentItem(), shown)))
                << shown.toStdString();
            if (afterShot)
                afterShot();
            // Back at rest for the next appearance.
            sandbox.clock().advance(1);
        }
    }

    void addSample()
    {
        // Five favourites, some with titles and some without, including one long title and one
        // long untitled text; turn() follows the adding.
        addFavorite(QStringLiteral("https://github.com/orvanek/vellumo-notes"), 6, QStringLiteral("Project notes"));
        addFavorite(QStringLiteral("WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"), 5);
        addFavorite(QStringLiteral("https://www.youtube.com/watch?v=orvanek"), 4, QStringLiteral("Talk recording"));
        addFavorite(QStringLiteral("Door code 4471, ring twice and wait for the porter to open the side gate"), 3);
        addFavorite(QStringLiteral("https://orvanek.example/lunch"), 2, QStringLiteral("Lunch menu of the canteen on the third floor, updated daily"));
        turn();
    }
};

TEST_F(FavoriteListViewScreenshot, EmptyWithItsHint)
{
    makeView();
    shoot(QStringLiteral("empty"), QStringLiteral("emptyHint"));
}

TEST_F(FavoriteListViewScreenshot, WithAndWithoutTitles)
{
    addSample();
    makeView();
    shoot(QStringLiteral("rows"), QStringLiteral("favoriteSlot4"));
}

TEST_F(FavoriteListViewScreenshot, LiftedFavoriteFloatingOverTheList)
{
    addSample();
    makeView();
    shoot(QStringLiteral("lifted"), QStringLiteral("floatingCell"), [this] {
        screens::FavoriteList18 *list = view->list18();
        // Presses the second cell and holds it for half a second on the sandbox clock, then marks
        // the gesture active and drags it a little.
        list->cells()[1]->pressBegan(0, 0);
        sandbox.clock().advance(0.5);
        list->setIsGestureActive(true);
        list->handleDragChange(14, 30); // still over its own slot
        settle();
        // A non-null dragging item shows the cell is lifted and drawn as the floating cell that
        // the shot must show.
        ASSERT_NE(list->draggingItem(), nullptr);
    }, [this] { view->list18()->setIsGestureActive(false); });
}

} // namespace

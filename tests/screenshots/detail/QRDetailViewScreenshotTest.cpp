#include "screens/detail/DetailFixture.h"

#include "platform/ui/harness/QmlHarness.h"
#include "screenshots/support/Screenshots.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using detail_tests::DetailFixture;

namespace {

class QRDetailViewScreenshot : public DetailFixture {
protected:
    void SetUp() override
    {
        static const bool installed = [] {
            qml_testing::QmlHarness::animationDriver().install();
            return true;
        }();
        Q_UNUSED(installed);
        settings.setTrimNonURLParts(false);
    }

    static QString folder()
    {
        const QString path = QStringLiteral(VELLUMO_BIN_DIR "/../screenshots");
        QDir().mkpath(path);
        return QDir(path).absolutePath();
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            qml_testing::QmlHarness::animationDriver().advanceBy(2000);
        }
        QCoreApplication::processEvents();
    }

    // Shows the view in a window of the given size, in light and in dark, and writes one PNG each.
    void shoot(screens::QRDetailView &view, const QString &name, QSize size,
               const std::function<void()> &beforeShot = {})
    {
        for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
            environment.setColorScheme(scheme);
            QQuickView window;
            window.setResizeMode(QQuickView::SizeRootObjectToView);
            window.setColor(Qt::black);
            QQmlComponent host(window.engine());
            host.setData(screenshots::sheetHostQml("Vellumo.Screens", "QRDetailView"), QUrl(QStringLiteral("qrc:/DetailScreenshotHost.qml")));
            QObject *root = host.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue<QObject *>(&view)}});
            ASSERT_NE(root, nullptr) << host.errorString().toStdString();
            window.setContent(host.url(), &host, root);
            window.resize(size);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settle();
            if (beforeShot)
                beforeShot();
            settle();
            const QImage shot = window.grabWindow();
            ASSERT_FALSE(shot.isNull());
            const QString file = folder() + QStringLiteral("/detail-%1-%2.png")
                                                .arg(name, scheme == platform::Environment::ColorScheme::Dark
                                                               ? QStringLiteral("dark")
                                                               : QStringLiteral("light"));
            EXPECT_TRUE(shot.save(file)) << file.toStdString();
        }
    }

    const QSize phone{390, 844};
};

TEST_F(QRDetailViewScreenshot, FavouriteWithTitle)
{
    auto view = makeView(QStringLiteral("https://github.com/orvanek/vellumo-notes"), QStringLiteral("Project notes"), true);
    shoot(*view, QStringLiteral("favorite"), phone);
}

TEST_F(QRDetailViewScreenshot, HistoryEntryWithALinkInsideWords)
{
    auto view = makeView(QStringLiteral("Lunch menu of the day at https://orvanek.example/lunch?day=friday - ask at the bar for the vegetarian option"));
    shoot(*view, QStringLiteral("history"), phone);
}

TEST_F(QRDetailViewScreenshot, ExtensionBuildWithToast)
{
    auto view = makeView(QStringLiteral("WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"), std::nullopt, false,
                         screens::QRDetailView::Build::Extension);
    shoot(*view, QStringLiteral("extension"), phone, [&] {
        view->viewObject()->setIsPresentedCopiedAlert(true);
    });
}

TEST_F(QRDetailViewScreenshot, PadTwoColumnHeader)
{
    environment.setUserInterfaceIdiom(platform::Environment::UserInterfaceIdiom::Pad);
    environment.setHorizontalSizeClass(platform::Environment::UserInterfaceSizeClass::Regular);
    auto view = makeView(QStringLiteral("https://orvanek.example/visitors/register"), QStringLiteral("Visitor sign-in"), true);
    shoot(*view, QStringLiteral("pad"), QSize(820, 1180));
    EXPECT_TRUE(view->isTwoColumnHeader());
}

} // namespace

#include "app/scanner/ScannerFixture.h"

#include "app/scanner/ScanOverlayView.h"
#include "platform/ui/harness/QmlHarness.h"
#include "screenshots/support/Screenshots.h"

#include <QQmlComponent>
#include <QQuickView>
#include <QTest>

using scanner_tests::ScannerFixture;

namespace {

// The scanner sheet as the import bar presents it: black, the camera picture, and the overlay.
const char *hostQml = R"(
import QtQuick
import Vellumo.Platform
import Vellumo.App

Item {
    id: host
    required property QtObject representable
    required property QtObject overlay

    Rectangle {
        anchors.fill: parent
        color: host.overlay.environment.theme.background
    }
    Sheet {
        environment: host.overlay.environment
        presentation: host.overlay.presentation
        isPresented: true

        Item {
            anchors.fill: parent
            Rectangle {
                anchors.fill: parent
                color: "black"
            }
            ScanViewRepresentable {
                id: camera
                anchors.fill: parent
                representable: host.representable
            }
            ScanOverlayView {
                anchors.fill: parent
                overlay: host.overlay
                backdrop: camera
            }
        }
    }
}
)";

class ScannerScreenshot : public ScannerFixture {
protected:
    void SetUp() override
    {
        static const bool installed = [] {
            qml_testing::QmlHarness::animationDriver().install();
            return true;
        }();
        Q_UNUSED(installed);
    }

    static void settleWindow()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            qml_testing::QmlHarness::animationDriver().advanceBy(2000);
        }
        QCoreApplication::processEvents();
    }

    // Opens the scanner sheet in light and in dark and writes scanner-<name>-<scheme>.png; the camera shows the
    // picture given (none: no frame arrives).
    void shoot(const QString &name, const QImage &picture)
    {
        for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
            environment.setColorScheme(scheme);
            representable = std::make_unique<app::ScanViewRepresentable>(
                noPermission, [this](const QString &text) { results << text; }, &environment);
            app::ScanOverlayView overlay(noPermission, &environment);
            QQuickView window;
            window.setResizeMode(QQuickView::SizeRootObjectToView);
            window.setColor(Qt::black);
            QQmlComponent host(window.engine());
            host.setData(hostQml, QUrl(QStringLiteral("qrc:/ScannerScreenshotHost.qml")));
            QObject *root = host.createWithInitialProperties(
                {{QStringLiteral("representable"), QVariant::fromValue<QObject *>(representable.get())},
                 {QStringLiteral("overlay"), QVariant::fromValue<QObject *>(&overlay)}});
            ASSERT_NE(root, nullptr) << host.errorString().toStdString();
            window.setContent(host.url(), &host, root);
            window.resize(390, 844);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            settleWindow();
            if (!picture.isNull()) {
                settle();
                ASSERT_TRUE(device->deliverImage(picture));
            }
            settleWindow();
            const QString file = screenshots::save(
                window, QStringLiteral("scanner-%1-%2").arg(name, scheme == platform::Environment::ColorScheme::Dark
                                                                         ? QStringLiteral("dark")
                                                                         : QStringLiteral("light")));
            EXPECT_FALSE(file.isEmpty());
            // The code in the picture is read, but its report waits for the main queue, which the test holds.
            EXPECT_TRUE(results.isEmpty());
            delete root;
            representable.reset();
        }
    }
};

TEST_F(ScannerScreenshot, CameraPictureWithACode)
{
    shoot(QStringLiteral("camera"), cameraPicture(QStringLiteral("https://orvanek.example/menu?table=12"), QSize(720, 1280)));
    EXPECT_FALSE(noPermission.get());
}

TEST_F(ScannerScreenshot, PermissionDenied)
{
    cameras->status = platform::AuthorizationStatus::Denied;
    shoot(QStringLiteral("permission-denied"), QImage());
    EXPECT_TRUE(noPermission.get());
}

} // namespace

/*
 * Drives the scanner's QML screens through a harness that loads a QML file with a C++ object as
 * its initial property. The harness then clicks, scrolls, touches and settles the event loop, and
 * checks items it finds by object name. The fixture's doubles record what each screen asks of the
 * platform: the capture device, privacy settings, camera status, permission flag, results and
 * dismissals. The overlay tests cover the torch, the hint and the permission form. The controller
 * test covers the preview and zooming by wheel and pinch. The representable test covers reporting
 * a scanned text and flagging a denied camera.
 */
#include "ScannerFixture.h"

#include "app/scanner/ScanOverlayView.h"
#include "platform/ui/harness/QmlHarness.h"

#include <QPointingDevice>
#include <QQuickItem>
#include <QWheelEvent>

using qml_testing::QmlHarness;
using scanner_tests::ScannerFixture;

namespace {

class ScannerQml : public ScannerFixture {
protected:
    // Looks an item up by object name; a miss is recorded as a failure that names the object, and
    // the pointer is returned as found.
    static QQuickItem *item(QmlHarness &harness, const char *name)
    {
        auto *found = harness.find<QQuickItem>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Builds the one-entry map of initial properties the harness hands to the QML file, with the
    // object wrapped in a QVariant under the given name.
    static QVariantMap with(const char *name, QObject *object)
    {
        return {{QString::fromLatin1(name), QVariant::fromValue(object)}};
    }
};

TEST_F(ScannerQml, OverlayTorchButtonAndPermissionScreen)
{
    // Built before this test sets the permission flag, so the first checks see the scanning form's
    // hint and torch button.
    app::ScanOverlayView overlay(noPermission, &environment);
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ScanOverlayView.qml"), with("overlay", &overlay)), nullptr)
        << harness.errors().join('\n').toStdString();
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
    EXPECT_EQ(item(harness, "hintText")->property("text").toString(), QStringLiteral("Find a QR code to scan"));

    QQuickItem *torch = item(harness, "torchButton");
    ASSERT_TRUE(torch->isVisible());
    // The first click turns the torch on at full level 1.0 and swaps the symbol; the second click
    // turns it off and swaps it back, so the button toggles.
    harness.click(torch);
    EXPECT_EQ(device->torchMode(), platform::CaptureDevice::TorchMode::On);
    EXPECT_FLOAT_EQ(device->torchLevel, 1.0f);
    EXPECT_EQ(item(harness, "torchSymbol")->property("name").toString(), QStringLiteral("flashlight.on.fill"));
    harness.click(torch);
    EXPECT_EQ(device->torchMode(), platform::CaptureDevice::TorchMode::Off);
    EXPECT_EQ(item(harness, "torchSymbol")->property("name").toString(), QStringLiteral("flashlight.off.fill"));

    // The flag is changed after loading, so the overlay must follow it live: once settled, the
    // scanning form hides and the permission form shows.
    noPermission.set(true);
    harness.settle();
    EXPECT_FALSE(item(harness, "scanningForm")->isVisible());
    ASSERT_TRUE(item(harness, "permissionForm")->isVisible());
    EXPECT_EQ(item(harness, "permissionText")->property("text").toString(),
              QStringLiteral("Camera access is required to scan QR codes."));
    // Each click on the settings button counts one opening of the privacy settings.
    harness.click(item(harness, "openSettingsButton"));
    EXPECT_EQ(privacySettings->openings, 1);
    // The message takes the clicks meant for the picture below.
    harness.clickAt(QPoint(30, 30));
    EXPECT_EQ(device->torchMode(), platform::CaptureDevice::TorchMode::Off);
}

TEST_F(ScannerQml, OverlayWithoutTorchOrKnownSettingsPage)
{
    // Both doubles are set before the overlay exists, so it starts on the permission form with no
    // settings page to offer.
    device->configuration.hasTorch = false;
    privacySettings->known = false;
    noPermission.set(true);
    app::ScanOverlayView overlay(noPermission, &environment);
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ScanOverlayView.qml"), with("overlay", &overlay)), nullptr);
    // With no known settings page, the button is hidden.
    EXPECT_FALSE(item(harness, "openSettingsButton")->isVisible());
    // Going back to the scanning form shows that the torch button stays hidden when the device has
    // no torch, and that hasTorch agrees.
    noPermission.set(false);
    harness.settle();
    EXPECT_FALSE(overlay.hasTorch());
    EXPECT_FALSE(item(harness, "torchButton")->isVisible());
}

TEST_F(ScannerQml, ControllerViewShowsTheCameraAndZoomsWithTheWheel)
{
    app::ScanQRViewController controller;
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ScanQRViewController.qml"), with("controller", &controller)), nullptr)
        << harness.errors().join('\n').toStdString();
    ASSERT_TRUE(controller.isViewLoaded());
    ASSERT_NE(controller.videoPreviewLayer(), nullptr);
    EXPECT_NE(controller.videoPreviewLayer()->videoSink(), nullptr);
    // The view's bounds and the layer's frame are both expected at 390 by 844, so the preview
    // fills the view.
    EXPECT_EQ(controller.viewBounds(), QRectF(0, 0, 390, 844));
    EXPECT_EQ(controller.videoPreviewLayer()->frame(), QRectF(0, 0, 390, 844));

    // The capture queue is synced before a picture file is delivered; settling afterwards lets the
    // frame reach the preview, which then counts one frame shown.
    controller.captureQueue()->sync({});
    ASSERT_TRUE(device->deliverFile(pictureFile(QString())));
    harness.settle();
    EXPECT_EQ(controller.videoPreviewLayer()->framesShown(), 1);

    QQuickView &window = harness.view();
    const QPointF centre(195, 422);
    // An angleDelta of (0, 240) is two wheel notches of 120, and each notch multiplies the zoom by
    // 1.1: 1.0 becomes 1.1 × 1.1 = 1.21.
    QWheelEvent up(centre, window.mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &up);
    harness.settle();
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.1 * 1.1);
    // Twenty notches down would give 1.21 / 1.1^20 ≈ 0.18, but the zoom is expected at 1.0, so
    // zooming out stops at that floor.
    QWheelEvent down(centre, window.mapToGlobal(centre), QPoint(), QPoint(0, -120 * 20), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &down);
    harness.settle();
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.0);

    // Two fingers moving apart zoom in by the pinch's scale (counted from where the pinch was recognised).
    // Each move delivered as it comes, so that the pinch is recognised at the same step whatever the machine's speed.
    testing_support::deliverEveryTouchMove();
    // Static, so only one touch device is created however often this test runs in the process.
    static QPointingDevice *touchscreen = QTest::createTouchDevice();
    // The fingers start 100 points apart about the centre, and each of the ten steps moves each
    // finger 5 points outward, so they end 200 apart. The raw scale is 2, but only the part after
    // recognition counts, so the check below asks for more than 1.2 rather than 2.
    QTest::touchEvent(&window, touchscreen).press(0, QPoint(145, 422)).press(1, QPoint(245, 422));
    for (int step = 1; step <= 10; ++step) {
        QTest::touchEvent(&window, touchscreen)
            .move(0, QPoint(145 - 5 * step, 422))
            .move(1, QPoint(245 + 5 * step, 422));
        harness.settle();
    }
    QTest::touchEvent(&window, touchscreen).release(0, QPoint(95, 422)).release(1, QPoint(295, 422));
    harness.settle();
    EXPECT_GT(device->videoZoomFactor(), 1.2);
    // The zoom factor equals the recogniser's scale itself, and once the fingers lift, the
    // recogniser is back in Possible for the next pinch.
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), controller.pinchGestureRecognizer()->scale());
    EXPECT_EQ(controller.pinchGestureRecognizer()->state(), platform::PinchGestureRecognizer::State::Possible);
}

TEST_F(ScannerQml, RepresentableHostsTheScannerAndHandsOnItsReports)
{
    // Held by the fixture's member; its callback appends each reported text to results.
    representable = std::make_unique<app::ScanViewRepresentable>(
        noPermission, [this](const QString &text) { results << text; }, &environment);
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ScanViewRepresentable.qml"), with("representable", representable.get())),
              nullptr)
        << harness.errors().join('\n').toStdString();
    ASSERT_NE(representable->controller(), nullptr);
    EXPECT_TRUE(representable->controller()->isViewLoaded());
    EXPECT_NE(item(harness, "videoOutput"), nullptr);

    settle();
    // One fed picture gives exactly one reported text and one dismissal.
    feed(pictureFile(QStringLiteral("https://orvanek.example/table/12")));
    EXPECT_EQ(results, QStringList{QStringLiteral("https://orvanek.example/table/12")});
    EXPECT_EQ(dismissals, 1);

    // A denied camera: the permission flag of the sheet's owner is set.
    cameras->status = platform::AuthorizationStatus::Denied;
    // A second representable, loaded in its own harness after the status turns Denied, sets the
    // shared flag while loading; its callback ignores any result.
    auto denied = std::make_unique<app::ScanViewRepresentable>(noPermission, [](const QString &) {}, &environment);
    QmlHarness second;
    ASSERT_NE(second.load(QStringLiteral("ScanViewRepresentable.qml"), with("representable", denied.get())), nullptr);
    EXPECT_TRUE(noPermission.get());
}

} // namespace

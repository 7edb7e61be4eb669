/*
 * Tests ScanQRViewController as its sheet opens it through ScannerFixture, over a camera that
 * delivers image files. The tests cover reporting codes, pinch and wheel zoom, each camera
 * authorization status, a missing or failing camera, teardown and preview rotation. A frame is
 * read on the controller's capture queue and its result reaches the main queue through the sandbox
 * clock. So a test syncs the capture queue and then runs the clock's pending work before it checks
 * results and dismissals.
 */
#include "ScannerFixture.h"

#include "platform/camera/CaptureSession.h"
#include "platform/camera/DeviceOrientation.h"
#include "platform/camera/MetadataOutput.h"

using scanner_tests::ScannerFixture;

namespace {

using platform::AuthorizationStatus;
using platform::PinchGestureRecognizer;

class ScanQRViewControllerTest : public ScannerFixture {};

TEST_F(ScanQRViewControllerTest, ReportsTheFirstCodeOnceAndIgnoresLaterFrames)
{
    app::ScanQRViewController *controller = openScanner();
    ASSERT_NE(controller->captureQueue(), nullptr);
    EXPECT_EQ(controller->captureQueue()->label(), QStringLiteral("captureQueue"));
    // Syncing lets the session setup queued on the capture queue finish, so the device is
    // delivering before any frame is fed.
    controller->captureQueue()->sync({});
    ASSERT_TRUE(device->isDelivering());
    EXPECT_EQ(controller->videoPreviewLayer()->videoGravity(),
              platform::VideoPreviewLayer::VideoGravity::ResizeAspectFill);

    // A grey picture with no code in it gives no result and no dismissal.
    feed(pictureFile(QString()));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(dismissals, 0);

    // Read on the capture queue, but reported only on the main queue's next turn.
    const QString code = QStringLiteral("  https://orvanek.example/menu?day=1  ");
    ASSERT_TRUE(device->deliverFile(pictureFile(code)));
    controller->captureQueue()->sync({});
    EXPECT_TRUE(results.isEmpty());
    sandbox.clock().runPending();
    EXPECT_EQ(results, QStringList{code}); // untrimmed, as the camera read it
    EXPECT_EQ(dismissals, 1);

    // After the first report the controller ignores every later code, a new one or the same one,
    // and it dismisses only once.
    feed(pictureFile(QStringLiteral("second code")));
    feed(pictureFile(code));
    EXPECT_EQ(results, QStringList{code});
    EXPECT_EQ(dismissals, 1);
    // An authorized camera never raises the no-permission binding.
    EXPECT_FALSE(noPermission.get());
}

TEST_F(ScanQRViewControllerTest, IgnoresObjectsOfOtherKindsOrWithoutText)
{
    app::ScanQRViewController *controller = openScanner();
    // An empty list, an object of another type and a QR object with no text are all skipped. A QR
    // object whose text is an empty string still counts and is reported.
    controller->handleMetadataObjects({});
    controller->handleMetadataObjects({{QStringLiteral("org.iso.Code128"), QStringLiteral("12345")}});
    controller->handleMetadataObjects({{platform::MetadataObject::qrType, std::nullopt}});
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(dismissals, 0);
    controller->handleMetadataObjects({{platform::MetadataObject::qrType, QString()}});
    EXPECT_EQ(results, QStringList{QString()});
}

TEST_F(ScanQRViewControllerTest, ZoomStaysWithinTheDeviceRange)
{
    app::ScanQRViewController *controller = openScanner();
    PinchGestureRecognizer *pinch = controller->pinchGestureRecognizer();
    ASSERT_NE(pinch, nullptr);

    struct Case {
        double startZoom;
        double scale;
        double expected;
    };
    // The new zoom is the start zoom times the pinch scale, clamped to the device range of 1 to 6.
    // For example 2.0 × 0.1 = 0.2 becomes 1.0, and 2.0 × 40 = 80 becomes 6.0.
    const Case cases[] = {
        {2.0, 1.5, 3.0},   // inside the range
        {2.0, 0.1, 1.0},   // below: exactly the minimum
        {2.0, 40.0, 6.0},  // above: exactly the maximum
        {6.0, 1.0, 6.0},
    };
    for (const Case &c : cases) {
        device->setVideoZoomFactor(c.startZoom);
        pinch->begin();
        pinch->change(c.scale);
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), c.expected) << c.startZoom << " x " << c.scale;
        pinch->end();
        // The base zoom is the one taken at begin, so ending the pinch does not move it.
        EXPECT_DOUBLE_EQ(controller->baseZoomFactor(), c.startZoom);
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), c.expected);
    }
    // Only the test's direct setVideoZoomFactor calls count as unlocked. The controller makes its
    // own changes under the device lock and releases the lock each time.
    EXPECT_EQ(device->unlockedChanges, 4); // only the test's own settings
    EXPECT_FALSE(device->isLocked);

    // The wheel zooms by steps from where the camera stands.
    device->setVideoZoomFactor(2.0);
    // One notch of 120 multiplies the current zoom by wheelNotchScale once. The -3600 below is 30
    // notches down, which clamps at the minimum of 1.0.
    pinch->wheel(120);
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 2.0 * PinchGestureRecognizer::wheelNotchScale);
    pinch->wheel(-120 * 30);
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.0);

    // A device that cannot be locked keeps its zoom.
    device->configuration.lockError = QStringLiteral("busy");
    // When the lock fails, the zoom is left as it was, and each console line is the same failure
    // message.
    pinch->wheel(240);
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.0);
    ASSERT_FALSE(sandbox.consoleLines().isEmpty());
    for (const QString &line : sandbox.consoleLines())
        EXPECT_EQ(line.toStdString(), "Failed to change zoom factor.");
}

TEST_F(ScanQRViewControllerTest, DeniedAccessIsReportedAndNothingIsSetUp)
{
    // A denied status sets the no-permission binding and leaves the pinch recognizer, preview
    // layer, capture queue and session all empty, so no frames flow.
    cameras->status = AuthorizationStatus::Denied;
    app::ScanQRViewController *controller = openScanner();
    EXPECT_TRUE(noPermission.get());
    EXPECT_EQ(controller->pinchGestureRecognizer(), nullptr);
    EXPECT_EQ(controller->videoPreviewLayer(), nullptr);
    EXPECT_EQ(controller->captureQueue(), nullptr);
    EXPECT_TRUE(controller->captureSession().inputs().isEmpty());
    EXPECT_TRUE(controller->captureSession().outputs().isEmpty());
    EXPECT_FALSE(device->isDelivering());

    // The status is read anew at each opening.
    cameras->status = AuthorizationStatus::Authorized;
    noPermission.set(false);
    // Opening again replaces the representable and its controller. The setup runs on the capture
    // queue, so settle is needed before the device delivers.
    openScanner();
    EXPECT_FALSE(noPermission.get());
    settle();
    EXPECT_TRUE(device->isDelivering());
}

TEST_F(ScanQRViewControllerTest, UndecidedAndRestrictedAccessSetUpTheCamera)
{
    // Both of these statuses go ahead as if authorized and add the camera as the session's one
    // input.
    for (const auto status : {AuthorizationStatus::NotDetermined, AuthorizationStatus::Restricted}) {
        cameras->status = status;
        app::ScanQRViewController *controller = openScanner();
        EXPECT_FALSE(noPermission.get());
        EXPECT_EQ(controller->captureSession().inputs().size(), 1);
        settle();
        EXPECT_TRUE(device->isDelivering());
    }
}

TEST_F(ScanQRViewControllerTest, WithoutCameraTheSessionStaysEmptyAndReportsNothing)
{
    // With no device, only the pinch recognizer is made, so the wheel has nothing to zoom. The
    // file cannot be delivered because nothing is reading, and nothing is printed.
    cameras->device = nullptr;
    app::ScanQRViewController *controller = openScanner();
    EXPECT_FALSE(noPermission.get());
    EXPECT_EQ(controller->videoDevice(), nullptr);
    EXPECT_EQ(controller->captureQueue(), nullptr);
    EXPECT_EQ(controller->videoPreviewLayer(), nullptr);
    EXPECT_TRUE(controller->captureSession().inputs().isEmpty());
    EXPECT_TRUE(controller->captureSession().outputs().isEmpty());
    EXPECT_FALSE(controller->captureSession().isRunning());
    ASSERT_NE(controller->pinchGestureRecognizer(), nullptr);
    controller->pinchGestureRecognizer()->wheel(120); // no device: nothing to zoom
    EXPECT_FALSE(device->deliverFile(pictureFile(QStringLiteral("never seen"))));
    sandbox.clock().runPending();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
}

TEST_F(ScanQRViewControllerTest, ACameraThatCannotBeOpenedIsPrintedAndReportsNothing)
{
    // The device's open error is printed once. The session still starts, but it has no input, so
    // no frame arrives.
    device->configuration.openError = QStringLiteral("Could not open /dev/video0.");
    app::ScanQRViewController *controller = openScanner();
    settle();
    EXPECT_EQ(sandbox.consoleLines(), QStringList{QStringLiteral("Could not open /dev/video0.")});
    EXPECT_TRUE(controller->captureSession().inputs().isEmpty());
    EXPECT_TRUE(controller->captureSession().isRunning());
    EXPECT_FALSE(device->isDelivering());
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(ScanQRViewControllerTest, ClosingTheSheetReleasesTheCamera)
{
    openScanner();
    settle();
    ASSERT_TRUE(device->isDelivering());
    // Dropping the representable stops delivery and releases the controller's hold on the device.
    representable.reset();
    EXPECT_FALSE(device->isDelivering());
    EXPECT_EQ(device.use_count(), 2); // the test's and the camera system's
}

TEST_F(ScanQRViewControllerTest, ACodeAfterTheDelegateIsGoneStillDismisses)
{
    app::ScanQRViewController *controller = openScanner();
    // Deleting the coordinator clears the controller's delegate. The code found then goes
    // unreported, but the sheet is still dismissed.
    delete representable->coordinator();
    feed(pictureFile(QStringLiteral("https://orvanek.example")));
    EXPECT_EQ(controller->delegate(), nullptr);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ScanQRViewControllerTest, ThePictureTurnsWithTheDeviceAndFillsTheView)
{
    auto &orientation = platform::DeviceOrientationMonitor::current();
    // With an unknown orientation at opening, the preview starts at angle 0.
    orientation.setOrientation(platform::DeviceOrientationMonitor::Orientation::Unknown);
    app::ScanQRViewController *controller = openScanner();
    platform::VideoPreviewLayer *layer = controller->videoPreviewLayer();
    EXPECT_EQ(layer->rotationAngle(), 0);

    using O = platform::DeviceOrientationMonitor::Orientation;
    // In this sequence, face-up, face-down and unknown each show the same angle as the turn before
    // them.
    const std::pair<O, int> turns[] = {
        {O::Portrait, 90}, {O::FaceUp, 90}, {O::PortraitUpsideDown, 270}, {O::FaceDown, 270},
        {O::LandscapeRight, 180}, {O::LandscapeLeft, 0}, {O::Unknown, 0},
    };
    for (const auto &[turn, angle] : turns) {
        // The width changes with every case, so each frame check proves the layer follows the
        // latest view bounds.
        const QRectF bounds(0, 0, 300 + angle, 500);
        controller->setViewBounds(bounds);
        orientation.setOrientation(turn);
        EXPECT_EQ(layer->rotationAngle(), angle) << int(turn);
        EXPECT_EQ(layer->frame(), bounds);
    }
}

} // namespace

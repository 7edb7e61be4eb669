/*
 * Runs the scanner's camera. loadViewIfNeeded calls viewDidLoad once, which either reports a
 * denied permission to the delegate or makes the pinch recognizer and sets up the capture session.
 * Frames go through readQRCodes on the capture queue, and captureOutput hands each result to
 * handleMetadataObjects, which reports the first QR text once and then dismisses. The preview
 * layer follows the view bounds and the device orientation, and the destructor drains the capture
 * queue before stopping the session.
 */
#include "ScanQRViewController.h"

#include "CameraFrameReader.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/DeviceOrientation.h"
#include "platform/camera/DispatchQueue.h"
#include "platform/camera/MetadataOutput.h"

namespace app {

using platform::DeviceOrientationMonitor;

ScanQRViewController::ScanQRViewController(QObject *parent)
    : QObject(parent)
    , m_captureSession(std::make_shared<platform::CaptureSession>())
    , m_supportedCodeTypes{platform::MetadataObject::qrType}
{
}

ScanQRViewController::~ScanQRViewController()
{
    // The start queued on the capture queue runs first, so that nothing starts the camera after it is stopped.
    if (m_captureQueue)
        m_captureQueue->sync({});
    m_captureSession->stopRunning();
}

void ScanQRViewController::setViewBounds(const QRectF &bounds)
{
    // Unchanged bounds stop here; before set-up there is no layer to resize yet, and set-up
    // applies the stored bounds itself.
    if (!platform::assignProperty(m_viewBounds, bounds, this, &ScanQRViewController::viewBoundsChanged))
        return;
    // A desktop window is resized where a phone is turned: the picture follows the view.
    if (m_videoPreviewLayer)
        m_videoPreviewLayer->setFrame(m_viewBounds);
}

void ScanQRViewController::loadViewIfNeeded()
{
    // Repeated showings of the view do nothing after the first.
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    viewDidLoad();
    emit viewLoaded();
}

void ScanQRViewController::viewDidLoad()
{
    // Only a Denied status stops here; on denial no pinch recognizer, preview layer or queue is
    // made.
    if (platform::CameraSystem::shared().authorizationStatus() == platform::AuthorizationStatus::Denied) {
        if (m_delegate)
            m_delegate->cameraPermissionDenied();
        return;
    }
    m_pinchGestureRecognizer = new platform::PinchGestureRecognizer(
        [this](platform::PinchGestureRecognizer &recognizer) { pinchToScaleCamera(recognizer); }, this);
    emit pinchGestureRecognizerChanged();
    setupCaptureSession();
}

void ScanQRViewController::setupCaptureSession()
{
    m_videoDevice = platform::CameraSystem::shared().defaultVideoDevice();
    // Without a camera no input, output, layer or queue is made: videoPreviewLayer and
    // captureQueue stay null.
    if (!m_videoDevice)
        return;

    QString error;
    // A failed input is only printed; the output, preview layer and queue are still set up.
    if (auto input = platform::CaptureDeviceInput::make(m_videoDevice, &error))
        m_captureSession->addInput(std::move(input));
    else
        platform::print(error);

    m_metadataOutput = std::make_shared<platform::MetadataOutput>(&readQRCodes);
    m_captureSession->addOutput(m_metadataOutput);
    m_metadataOutput->setMetadataObjectsDelegate(this, [this](const platform::MetadataObjects &objects) {
        captureOutput(objects);
    });
    // Restricts the output to QR codes, the only type handleMetadataObjects accepts.
    m_metadataOutput->setMetadataObjectTypes(m_supportedCodeTypes);

    m_videoPreviewLayer = new platform::VideoPreviewLayer(m_captureSession, this);
    m_videoPreviewLayer->setVideoGravity(platform::VideoPreviewLayer::VideoGravity::ResizeAspectFill);
    emit videoPreviewLayerChanged();

    // The first rotation and frame are applied before the session starts running.
    updateImageOrientation();

    m_captureQueue = std::make_shared<platform::DispatchQueue>(QStringLiteral("captureQueue"));
    m_captureSession->setOutputQueue(m_captureQueue);
    // The start holds its own copy of the session pointer, so it stays valid even if the
    // controller is destroyed first; the destructor's sync waits for it.
    m_captureQueue->async([session = m_captureSession] { session->startRunning(); });

    connect(&DeviceOrientationMonitor::current(), &DeviceOrientationMonitor::orientationDidChange, this,
            &ScanQRViewController::updateImageOrientation);
}

void ScanQRViewController::updateImageOrientation()
{
    if (!m_videoPreviewLayer)
        return;
    // Portrait turns the picture 90 degrees, upside down 270, landscape left 0 and landscape right
    // 180; face up, face down and unknown keep the last angle.
    switch (DeviceOrientationMonitor::current().orientation()) {
    case DeviceOrientationMonitor::Orientation::Portrait:
        m_videoPreviewLayer->setRotationAngle(90);
        break;
    case DeviceOrientationMonitor::Orientation::PortraitUpsideDown:
        m_videoPreviewLayer->setRotationAngle(270);
        break;
    case DeviceOrientationMonitor::Orientation::LandscapeLeft:
        m_videoPreviewLayer->setRotationAngle(0);
        break;
    case DeviceOrientationMonitor::Orientation::LandscapeRight:
        m_videoPreviewLayer->setRotationAngle(180);
        break;
    case DeviceOrientationMonitor::Orientation::Unknown:
    case DeviceOrientationMonitor::Orientation::FaceUp:
    case DeviceOrientationMonitor::Orientation::FaceDown:
        break;
    }
    m_videoPreviewLayer->setFrame(m_viewBounds);
}

void ScanQRViewController::pinchToScaleCamera(platform::PinchGestureRecognizer &recognizer)
{
    if (!m_videoDevice)
        return;
    // The zoom at the pinch's start is the base; later updates scale it, so scale 2 on base 1.5
    // asks for 3, then clamped into the device's available range.
    if (recognizer.state() == platform::PinchGestureRecognizer::State::Began)
        m_baseZoomFactor = m_videoDevice->videoZoomFactor();
    double zoom = m_baseZoomFactor * recognizer.scale();
    if (zoom < m_videoDevice->minAvailableVideoZoomFactor())
        zoom = m_videoDevice->minAvailableVideoZoomFactor();
    else if (zoom > m_videoDevice->maxAvailableVideoZoomFactor())
        zoom = m_videoDevice->maxAvailableVideoZoomFactor();
    // As in the torch code, a truthy result from the lock means failure; nothing is unlocked then.
    if (m_videoDevice->lockForConfiguration()) {
        platform::print(QStringLiteral("Failed to change zoom factor."));
        return;
    }
    m_videoDevice->setVideoZoomFactor(zoom);
    m_videoDevice->unlockForConfiguration();
}

void ScanQRViewController::captureOutput(const platform::MetadataObjects &metadataObjects)
{
    handleMetadataObjects(metadataObjects);
}

void ScanQRViewController::handleMetadataObjects(const platform::MetadataObjects &metadataObjects)
{
    // One code per opening: the frames read while the sheet closes report nothing more.
    if (m_reported || metadataObjects.isEmpty())
        return;
    const platform::MetadataObject &object = metadataObjects.first();
    // Only the first object is examined; a non-QR first object or one without text is ignored and
    // m_reported stays false, so later frames can still report.
    if (!m_supportedCodeTypes.contains(object.type) || !object.stringValue)
        return;
    // Set before calling the delegate, so any delivery that arrives during the report is dropped.
    m_reported = true;
    // The delegate's owner may close the sheet at once and release this controller with it.
    const QPointer<ScanQRViewController> self(this);
    if (m_delegate)
        m_delegate->foundCode(*object.stringValue);
    if (self)
        dismiss();
}

void ScanQRViewController::dismiss()
{
    // Without a dismiss action nothing closes.
    if (m_dismiss)
        m_dismiss();
}

} // namespace app

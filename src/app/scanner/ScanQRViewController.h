#pragma once

#include "QRScannerDelegate.h"

#include "platform/camera/MetadataObject.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

namespace platform {
class CaptureDevice;
class CaptureSession;
class DispatchQueue;
class MetadataOutput;
} // namespace platform

namespace app {

// The camera picture of the scanner: runs the default camera, reads its frames on the serial queue "captureQueue",
// reports the first QR code to its delegate on the main queue and dismisses itself. Zooms by pinch or mouse wheel.
// The camera is released with the controller.
class ScanQRViewController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScanQRViewControllerObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::VideoPreviewLayer *videoPreviewLayer READ videoPreviewLayer NOTIFY videoPreviewLayerChanged)
    Q_PROPERTY(platform::PinchGestureRecognizer *pinchGestureRecognizer READ pinchGestureRecognizer
                   NOTIFY pinchGestureRecognizerChanged)
    // The bounds of the controller's view, as its QML item measures them.
    Q_PROPERTY(QRectF viewBounds READ viewBounds WRITE setViewBounds NOTIFY viewBoundsChanged)
    Q_PROPERTY(bool isViewLoaded READ isViewLoaded NOTIFY viewLoaded)

public:
    explicit ScanQRViewController(QObject *parent = nullptr);
    ~ScanQRViewController() override;

    const std::shared_ptr<platform::CaptureDevice> &videoDevice() const { return m_videoDevice; }
    platform::CaptureSession &captureSession() const { return *m_captureSession; }
    platform::VideoPreviewLayer *videoPreviewLayer() const { return m_videoPreviewLayer; }
    const QStringList &supportedCodeTypes() const { return m_supportedCodeTypes; }
    QRScannerDelegate *delegate() const { return m_delegate; }
    void setDelegate(QRScannerDelegate *delegate) { m_delegate = delegate; }
    double baseZoomFactor() const { return m_baseZoomFactor; }
    platform::PinchGestureRecognizer *pinchGestureRecognizer() const { return m_pinchGestureRecognizer; }
    QRectF viewBounds() const { return m_viewBounds; }
    void setViewBounds(const QRectF &bounds);
    bool isViewLoaded() const { return m_viewLoaded; }
    // The queue made by the session set-up; none before it (or without camera).
    platform::DispatchQueue *captureQueue() const { return m_captureQueue.get(); }
    // What closes the presentation that shows this controller.
    void setDismissAction(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }

    // Runs viewDidLoad the first time the view is shown.
    Q_INVOKABLE void loadViewIfNeeded();
    void viewDidLoad();
    void pinchToScaleCamera(platform::PinchGestureRecognizer &recognizer);
    void setupCaptureSession();
    void updateImageOrientation();
    void handleMetadataObjects(const platform::MetadataObjects &metadataObjects);
    // The metadata output's delivery, on the main queue.
    void captureOutput(const platform::MetadataObjects &metadataObjects);
    void dismiss();

signals:
    void videoPreviewLayerChanged();
    void pinchGestureRecognizerChanged();
    void viewBoundsChanged();
    void viewLoaded();

private:
    std::shared_ptr<platform::CaptureDevice> m_videoDevice;
    const std::shared_ptr<platform::CaptureSession> m_captureSession;
    platform::VideoPreviewLayer *m_videoPreviewLayer = nullptr;
    const QStringList m_supportedCodeTypes;
    QPointer<QRScannerDelegate> m_delegate;
    double m_baseZoomFactor = 1.0;
    platform::PinchGestureRecognizer *m_pinchGestureRecognizer = nullptr;

    std::shared_ptr<platform::MetadataOutput> m_metadataOutput;
    std::shared_ptr<platform::DispatchQueue> m_captureQueue;
    std::function<void()> m_dismiss;
    QRectF m_viewBounds;
    bool m_viewLoaded = false;
    bool m_reported = false;
};

} // namespace app

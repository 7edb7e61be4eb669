/*
 * Wraps one Qt camera behind the CaptureDevice interface. The camera feeds a capture session whose
 * sink calls the current frame handler on the media thread, and camera errors go to the handler
 * given at creation. Frames flow between startFrames and stopFrames, which swap the handler under
 * a mutex and switch the camera on or off.
 */
#include "QtCaptureDevice.h"

#include <QThread>

namespace platform {

QtCaptureDevice::QtCaptureDevice(const QCameraDevice &device, ErrorHandler onError)
    : m_device(device)
    , m_camera(device)
{
    m_capture.setCamera(&m_camera);
    m_capture.setVideoSink(&m_sink);
    // Direct: frames are handed on from the media framework's thread without waiting for the main thread.
    QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame &frame) {
        // The lock makes a frame see either the whole handler or none, while startFrames or
        // stopFrames replace it from another thread.
        std::lock_guard lock(m_handlerMutex);
        if (m_handler)
            m_handler(frame);
    }, Qt::DirectConnection);
    QObject::connect(&m_camera, &QCamera::errorOccurred, &m_camera,
                     [onError = std::move(onError)](QCamera::Error, const QString &text) {
                         if (onError)
                             onError(text);
                     });
}

QtCaptureDevice::~QtCaptureDevice()
{
    stopFrames();
}

QString QtCaptureDevice::localizedName() const
{
    return m_device.description();
}

double QtCaptureDevice::videoZoomFactor() const
{
    return m_camera.zoomFactor();
}

double QtCaptureDevice::minAvailableVideoZoomFactor() const
{
    return m_camera.minimumZoomFactor();
}

// If the reported maximum is below the minimum, the minimum is returned; with minimum 1 and
// maximum 0 the answer is 1.
double QtCaptureDevice::maxAvailableVideoZoomFactor() const
{
    // Cameras without optical or digital zoom report nothing; 1 is what they can do.
    return qMax(m_camera.minimumZoomFactor(), m_camera.maximumZoomFactor());
}

void QtCaptureDevice::setVideoZoomFactor(double factor)
{
    m_camera.setZoomFactor(float(factor));
}

bool QtCaptureDevice::hasTorch() const
{
    return m_camera.isTorchModeSupported(QCamera::TorchOn);
}

CaptureDevice::TorchMode QtCaptureDevice::torchMode() const
{
    switch (m_camera.torchMode()) {
    case QCamera::TorchOn:
        return TorchMode::On;
    case QCamera::TorchAuto:
        return TorchMode::Auto;
    case QCamera::TorchOff:
        break;
    }
    return TorchMode::Off;
}

void QtCaptureDevice::setTorchMode(TorchMode mode)
{
    m_camera.setTorchMode(mode == TorchMode::On ? QCamera::TorchOn
                          : mode == TorchMode::Auto ? QCamera::TorchAuto
                                                    : QCamera::TorchOff);
}

std::optional<QString> QtCaptureDevice::setTorchModeOn(float)
{
    // Qt switches the torch on or off only; there is no level to set.
    m_camera.setTorchMode(QCamera::TorchOn);
    // The mode is read back right after setting it, so a camera that refuses the torch yields a
    // message naming it.
    if (m_camera.torchMode() != QCamera::TorchOn)
        return QStringLiteral("The torch of %1 could not be switched on.").arg(localizedName());
    return std::nullopt;
}

std::optional<QString> QtCaptureDevice::lockForConfiguration()
{
    // The camera is configured from the main thread only; nothing else needs to be kept out.
    if (QThread::currentThread() != m_camera.thread())
        return QStringLiteral("The camera is configured from the main thread only.");
    return std::nullopt;
}

void QtCaptureDevice::unlockForConfiguration()
{
}

std::optional<QString> QtCaptureDevice::open()
{
    if (m_camera.error() != QCamera::NoError)
        return m_camera.errorString();
    return std::nullopt;
}

void QtCaptureDevice::startFrames(FrameHandler handler)
{
    {
        std::lock_guard lock(m_handlerMutex);
        // The handler is in place before the camera starts, so no early frame meets an empty
        // handler and is ignored.
        m_handler = std::move(handler);
    }
    setActive(true);
}

void QtCaptureDevice::stopFrames()
{
    {
        std::lock_guard lock(m_handlerMutex);
        // Cleared before the camera stops, so frames still arriving meanwhile are dropped rather
        // than passed on.
        m_handler = nullptr;
    }
    setActive(false);
}

void QtCaptureDevice::setActive(bool active)
{
    // From another thread the switch is queued to the camera's thread and happens on a later turn
    // of its event loop, after this call returns.
    if (QThread::currentThread() == m_camera.thread())
        m_camera.setActive(active);
    else
        QMetaObject::invokeMethod(&m_camera, [camera = &m_camera, active] { camera->setActive(active); },
                                  Qt::QueuedConnection);
}

} // namespace platform

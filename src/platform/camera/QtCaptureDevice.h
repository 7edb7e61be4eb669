#pragma once

#include "CaptureDevice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include <mutex>

namespace platform {

// A camera of the machine through Qt Multimedia. Made and configured on the main thread; frames arrive on the
// media framework's thread.
class QtCaptureDevice : public CaptureDevice {
public:
    // Called with the error text when the running camera fails.
    using ErrorHandler = std::function<void(const QString &error)>;

    QtCaptureDevice(const QCameraDevice &device, ErrorHandler onError);
    ~QtCaptureDevice() override;

    QString localizedName() const override;
    double videoZoomFactor() const override;
    double minAvailableVideoZoomFactor() const override;
    double maxAvailableVideoZoomFactor() const override;
    void setVideoZoomFactor(double factor) override;
    bool hasTorch() const override;
    TorchMode torchMode() const override;
    void setTorchMode(TorchMode mode) override;
    std::optional<QString> setTorchModeOn(float level) override;
    std::optional<QString> lockForConfiguration() override;
    void unlockForConfiguration() override;
    std::optional<QString> open() override;
    void startFrames(FrameHandler handler) override;
    void stopFrames() override;

private:
    void setActive(bool active);

    // Destroyed last: the media framework may hand over a frame until the capture session below is gone.
    std::mutex m_handlerMutex;
    FrameHandler m_handler;
    QCameraDevice m_device;
    QCamera m_camera;
    QVideoSink m_sink;
    QMediaCaptureSession m_capture;
};

} // namespace platform

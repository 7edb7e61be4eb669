#pragma once

#include <QString>
#include <QVideoFrame>

#include <functional>
#include <optional>

namespace platform {

// Receives the frames of a running camera, on whatever thread the camera delivers them.
using FrameHandler = std::function<void(const QVideoFrame &frame)>;

// A camera: its picture, zoom and torch. Zoom and torch are changed only between lockForConfiguration and
// unlockForConfiguration, on the main thread.
class CaptureDevice {
public:
    enum class TorchMode { Off, On, Auto };

    virtual ~CaptureDevice() = default;

    virtual QString localizedName() const = 0;

    virtual double videoZoomFactor() const = 0;
    virtual double minAvailableVideoZoomFactor() const = 0;
    virtual double maxAvailableVideoZoomFactor() const = 0;
    virtual void setVideoZoomFactor(double factor) = 0;

    virtual bool hasTorch() const = 0;
    virtual TorchMode torchMode() const = 0;
    virtual void setTorchMode(TorchMode mode) = 0;
    // The error when the torch does not come on.
    virtual std::optional<QString> setTorchModeOn(float level) = 0;

    // The error when the device cannot be configured now.
    virtual std::optional<QString> lockForConfiguration() = 0;
    virtual void unlockForConfiguration() = 0;

    // Readies the camera for capture; the error when it cannot be opened.
    virtual std::optional<QString> open() = 0;
    // Frames go to the handler from now on; may be called on any thread and returns without waiting for the first.
    virtual void startFrames(FrameHandler handler) = 0;
    // Once this returns, the handler is not running and is never called again.
    virtual void stopFrames() = 0;
};

} // namespace platform

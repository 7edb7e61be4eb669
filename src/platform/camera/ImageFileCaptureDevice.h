#pragma once

#include "CaptureDevice.h"

#include <QImage>

#include <mutex>

namespace platform {

// A camera whose frames are pictures: image files or images, delivered when the owner says, on the owner's
// thread, as a camera would deliver them. Its zoom range, torch and failures are set by the owner (tests,
// screenshots, trying the scanner on a machine without camera).
class ImageFileCaptureDevice : public CaptureDevice {
public:
    struct Configuration {
        double minZoom = 1.0;
        double maxZoom = 4.0;
        bool hasTorch = true;
        std::optional<QString> openError;
        std::optional<QString> lockError;
        std::optional<QString> torchError;
    };

    ImageFileCaptureDevice();
    explicit ImageFileCaptureDevice(Configuration configuration);

    // Frames larger than this many pixels on a side are refused, as no camera delivers them.
    static constexpr int maximumSide = 8192;

    // Delivers the picture of the file as one frame; false when the file is no readable image of a bounded size.
    bool deliverFile(const QString &path);
    // Delivers the image as one frame; false when the camera is not running.
    bool deliverImage(const QImage &image);
    bool isDelivering() const;

    QString localizedName() const override { return QStringLiteral("Image files"); }
    double videoZoomFactor() const override { return m_zoom; }
    double minAvailableVideoZoomFactor() const override { return configuration.minZoom; }
    double maxAvailableVideoZoomFactor() const override { return configuration.maxZoom; }
    void setVideoZoomFactor(double factor) override;
    bool hasTorch() const override { return configuration.hasTorch; }
    TorchMode torchMode() const override { return m_torch; }
    void setTorchMode(TorchMode mode) override;
    std::optional<QString> setTorchModeOn(float level) override;
    std::optional<QString> lockForConfiguration() override;
    void unlockForConfiguration() override;
    std::optional<QString> open() override { return configuration.openError; }
    void startFrames(FrameHandler handler) override;
    void stopFrames() override;

    Configuration configuration;
    bool isLocked = false;
    // Changes made while the device was not locked; a correct caller makes none.
    int unlockedChanges = 0;
    float torchLevel = 0;

private:
    double m_zoom;
    TorchMode m_torch = TorchMode::Off;
    mutable std::mutex m_mutex;
    FrameHandler m_handler;
};

} // namespace platform

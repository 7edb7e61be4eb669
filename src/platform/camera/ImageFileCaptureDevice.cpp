/*
 * A camera whose frames come from images the owner passes in. deliverFile() checks the size and
 * decodes the file, and deliverImage() converts the image to a video frame and calls the handler
 * set by startFrames(). The setters count changes made without the lock, and open, lock and torch
 * failures come from the configuration.
 */
#include "ImageFileCaptureDevice.h"

#include "VideoFrameLuminance.h"

#include <QImageReader>

namespace platform {

ImageFileCaptureDevice::ImageFileCaptureDevice()
    : ImageFileCaptureDevice(Configuration())
{
}

ImageFileCaptureDevice::ImageFileCaptureDevice(Configuration configuration)
    : configuration(std::move(configuration))
    , m_zoom(this->configuration.minZoom)
{
}

bool ImageFileCaptureDevice::deliverFile(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size comes from the image header before decoding, so an unreadable or oversized file is
    // refused without loading its pixels; an image of 8193 by 100 pixels is refused.
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide)
        return false;
    const QImage image = reader.read();
    return !image.isNull() && deliverImage(image);
}

bool ImageFileCaptureDevice::deliverImage(const QImage &image)
{
    const QVideoFrame frame = videoFrameFromImage(image);
    if (!frame.isValid())
        return false;
    // The handler runs under the mutex, so stopFrames() waits for a delivery in progress and no
    // call happens after it returns.
    std::lock_guard lock(m_mutex);
    if (!m_handler)
        return false;
    m_handler(frame);
    return true;
}

bool ImageFileCaptureDevice::isDelivering() const
{
    std::lock_guard lock(m_mutex);
    return bool(m_handler);
}

void ImageFileCaptureDevice::setVideoZoomFactor(double factor)
{
    if (!isLocked)
        ++unlockedChanges;
    m_zoom = factor;
}

void ImageFileCaptureDevice::setTorchMode(TorchMode mode)
{
    if (!isLocked)
        ++unlockedChanges;
    m_torch = mode;
}

std::optional<QString> ImageFileCaptureDevice::setTorchModeOn(float level)
{
    if (!isLocked)
        ++unlockedChanges;
    // A configured torch error leaves the mode and the level unchanged, though the change still
    // counts as unlocked.
    if (configuration.torchError)
        return configuration.torchError;
    m_torch = TorchMode::On;
    torchLevel = level;
    return std::nullopt;
}

std::optional<QString> ImageFileCaptureDevice::lockForConfiguration()
{
    // A lock error leaves isLocked false, so later changes count as unlocked.
    if (configuration.lockError)
        return configuration.lockError;
    isLocked = true;
    return std::nullopt;
}

void ImageFileCaptureDevice::unlockForConfiguration()
{
    isLocked = false;
}

void ImageFileCaptureDevice::startFrames(FrameHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void ImageFileCaptureDevice::stopFrames()
{
    std::lock_guard lock(m_mutex);
    m_handler = nullptr;
}

} // namespace platform

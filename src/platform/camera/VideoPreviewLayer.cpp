/*
 * Moves frames from the capture session's thread to the sink on the main thread. It keeps only the
 * newest frame and schedules at most one hand-over at a time. The setters signal only on change.
 */
#include "VideoPreviewLayer.h"

#include "CaptureSession.h"
#include "platform/foundation/AssignProperty.h"

namespace platform {

VideoPreviewLayer::VideoPreviewLayer(std::shared_ptr<CaptureSession> session, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
{
    m_session->setPreviewHandler([this](const QVideoFrame &frame) {
        std::lock_guard lock(m_latestMutex);
        m_latest = frame;
        // With a hand-over already queued, only the newest frame is stored; the queued show picks
        // it up.
        if (m_showPending)
            return;
        m_showPending = true;
        QMetaObject::invokeMethod(this, &VideoPreviewLayer::show, Qt::QueuedConnection);
    });
}

VideoPreviewLayer::~VideoPreviewLayer()
{
    m_session->setPreviewHandler({});
}

void VideoPreviewLayer::setVideoSink(QVideoSink *sink)
{
    platform::assignProperty(m_sink, sink, this, &VideoPreviewLayer::videoSinkChanged);
}

void VideoPreviewLayer::setVideoGravity(VideoGravity gravity)
{
    platform::assignProperty(m_gravity, gravity, this, &VideoPreviewLayer::videoGravityChanged);
}

void VideoPreviewLayer::setRotationAngle(int degrees)
{
    // Folds any angle into 0 to 359: -90 gives (-90 + 360) % 360 = 270, and 450 gives 90.
    degrees = ((degrees % 360) + 360) % 360;
    platform::assignProperty(m_rotationAngle, degrees, this, &VideoPreviewLayer::rotationAngleChanged);
}

void VideoPreviewLayer::setFrame(const QRectF &frame)
{
    platform::assignProperty(m_frame, frame, this, &VideoPreviewLayer::frameChanged);
}

void VideoPreviewLayer::show()
{
    QVideoFrame frame;
    {
        std::lock_guard lock(m_latestMutex);
        frame = m_latest;
        // Clearing the flag under the lock lets the next frame queue a new show.
        m_showPending = false;
    }
    if (m_sink)
        m_sink->setVideoFrame(frame);
    ++m_framesShown;
    emit framesShownChanged();
}

} // namespace platform

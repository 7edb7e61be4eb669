#include "VideoPreviewLayer.h"

#include "CaptureSession.h"

namespace platform {

VideoPreviewLayer::VideoPreviewLayer(std::shared_ptr<CaptureSession> session, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
{
    m_session->setPreviewHandler([this](const QVideoFrame &frame) {
        std::lock_guard lock(m_latestMutex);
        m_latest = frame;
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
    if (m_sink == sink)
        return;
    m_sink = sink;
    emit videoSinkChanged();
}

void VideoPreviewLayer::setVideoGravity(VideoGravity gravity)
{
    if (m_gravity == gravity)
        return;
    m_gravity = gravity;
    emit videoGravityChanged();
}

void VideoPreviewLayer::setRotationAngle(int degrees)
{
    degrees = ((degrees % 360) + 360) % 360;
    if (m_rotationAngle == degrees)
        return;
    m_rotationAngle = degrees;
    emit rotationAngleChanged();
}

void VideoPreviewLayer::setFrame(const QRectF &frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void VideoPreviewLayer::show()
{
    QVideoFrame frame;
    {
        std::lock_guard lock(m_latestMutex);
        frame = m_latest;
        m_showPending = false;
    }
    if (m_sink)
        m_sink->setVideoFrame(frame);
    ++m_framesShown;
    emit framesShownChanged();
}

} // namespace platform

#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <mutex>

namespace platform {

class CaptureSession;

// The picture of a capture session, for a VideoOutput of the QML side to draw: frames go to the sink that output
// hands over, on the main thread, newest first (a frame that arrives before the last was drawn replaces it).
class VideoPreviewLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(VideoGravity videoGravity READ videoGravity WRITE setVideoGravity NOTIFY videoGravityChanged)
    // Clockwise degrees of the picture, a multiple of 90.
    Q_PROPERTY(int rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(int framesShown READ framesShown NOTIFY framesShownChanged)

public:
    enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };
    Q_ENUM(VideoGravity)

    explicit VideoPreviewLayer(std::shared_ptr<CaptureSession> session, QObject *parent = nullptr);
    ~VideoPreviewLayer() override;

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    VideoGravity videoGravity() const { return m_gravity; }
    void setVideoGravity(VideoGravity gravity);
    int rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(int degrees);
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    int framesShown() const { return m_framesShown; }

signals:
    void videoSinkChanged();
    void videoGravityChanged();
    void rotationAngleChanged();
    void frameChanged();
    void framesShownChanged();

private:
    void show();

    std::shared_ptr<CaptureSession> m_session;
    QPointer<QVideoSink> m_sink;
    VideoGravity m_gravity = VideoGravity::ResizeAspect;
    int m_rotationAngle = 0;
    QRectF m_frame;
    int m_framesShown = 0;
    // Written on the camera's thread, taken on the main thread.
    std::mutex m_latestMutex;
    QVideoFrame m_latest;
    bool m_showPending = false;
};

} // namespace platform

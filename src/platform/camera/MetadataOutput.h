#pragma once

#include "MetadataObject.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVideoFrame>

#include <functional>
#include <memory>

namespace platform {

class DispatchQueue;

// Finds codes in the frames of a capture session and hands them to its delegate on the main queue. The reading
// itself is the detector given at creation.
class MetadataOutput {
public:
    // The codes in one frame, from its grey image; called on the session's queue.
    using Detector = std::function<MetadataObjects(const QImage &luminance)>;
    using Delegate = std::function<void(const MetadataObjects &objects)>;

    explicit MetadataOutput(Detector detector);
    ~MetadataOutput();

    static QStringList availableMetadataObjectTypes() { return {MetadataObject::qrType}; }
    // Only codes of these kinds are delivered; none until set.
    void setMetadataObjectTypes(const QStringList &types);
    QStringList metadataObjectTypes() const;
    // Frames with codes are delivered on the main queue for as long as the receiver lives.
    void setMetadataObjectsDelegate(QObject *receiver, Delegate delegate);

    // A frame of the running session, read on the given queue. While one frame is being read, a newer one takes the
    // place of the one waiting instead of queueing behind it, so slow reading never makes the results lag.
    void offer(const QVideoFrame &frame, DispatchQueue &queue);

    quint64 framesRead() const;
    // Frames that waited and were replaced by a newer one before they were read.
    quint64 framesReplaced() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform

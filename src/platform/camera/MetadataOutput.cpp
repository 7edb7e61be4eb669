/*
 * Turns camera frames into found codes for a delegate on the main queue, reading at most one frame
 * at a time. offer() starts a read on the session's queue when idle; otherwise it keeps only the
 * newest frame waiting. State::read() works through the waiting frames, and deliver() filters the
 * results by type and posts them. The state is shared, so queued work keeps it alive after the
 * output is gone.
 */
#include "MetadataOutput.h"

#include "DispatchQueue.h"
#include "VideoFrameLuminance.h"
#include "platform/runtime/MainQueue.h"

#include <QPointer>

#include <mutex>
#include <optional>

namespace platform {

struct MetadataOutput::State {
    explicit State(Detector detector)
        : detector(std::move(detector))
    {
    }

    // Reads frames until none waits; runs on the session's queue.
    void read(QVideoFrame frame)
    {
        for (;;) {
            const QImage luminance = luminanceImage(frame);
            // The camera gets its buffer back before the long part.
            frame = QVideoFrame();
            // Without a detector, every frame yields no objects.
            deliver(detector ? detector(luminance) : MetadataObjects());
            std::lock_guard lock(mutex);
            ++read_;
            // busy is cleared under the same lock that offer() takes, so a frame offered after
            // this starts a new read rather than waiting with no reader.
            if (!waiting) {
                busy = false;
                return;
            }
            frame = std::move(*waiting);
            waiting.reset();
        }
    }

    void deliver(MetadataObjects found)
    {
        QPointer<QObject> target;
        Delegate handler;
        {
            std::lock_guard lock(mutex);
            // Objects of types not asked for are dropped, and an empty type list drops all of
            // them.
            found.removeIf([this](const MetadataObject &object) { return !types.contains(object.type); });
            if (found.isEmpty() || !handler_)
                return;
            target = receiver;
            handler = handler_;
        }
        MainQueue::async([target, handler = std::move(handler), found = std::move(found)] {
            // The receiver is checked on the main queue, so results for a receiver destroyed in
            // the meantime are dropped.
            if (target)
                handler(found);
        });
    }

    const Detector detector;
    mutable std::mutex mutex;
    QStringList types;
    QPointer<QObject> receiver;
    Delegate handler_;
    bool busy = false;
    std::optional<QVideoFrame> waiting;
    quint64 read_ = 0;
    quint64 replaced = 0;
};

MetadataOutput::MetadataOutput(Detector detector)
    : m_state(std::make_shared<State>(std::move(detector)))
{
}

MetadataOutput::~MetadataOutput() = default;

void MetadataOutput::setMetadataObjectTypes(const QStringList &types)
{
    std::lock_guard lock(m_state->mutex);
    m_state->types = types;
}

QStringList MetadataOutput::metadataObjectTypes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->types;
}

void MetadataOutput::setMetadataObjectsDelegate(QObject *receiver, Delegate delegate)
{
    std::lock_guard lock(m_state->mutex);
    m_state->receiver = receiver;
    m_state->handler_ = std::move(delegate);
}

void MetadataOutput::offer(const QVideoFrame &frame, DispatchQueue &queue)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->busy) {
            // Only the newest frame waits; each older one it displaces is counted, so with three
            // offers during one read, one is counted as replaced.
            if (m_state->waiting)
                ++m_state->replaced;
            m_state->waiting = frame;
            return;
        }
        m_state->busy = true;
    }
    // The read captures the shared state and not this, so it stays valid if the output is
    // destroyed first.
    queue.async([state = m_state, frame] { state->read(frame); });
}

quint64 MetadataOutput::framesRead() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->read_;
}

quint64 MetadataOutput::framesReplaced() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->replaced;
}

} // namespace platform

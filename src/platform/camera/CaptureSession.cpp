/*
 * Routes frames from the camera inputs to the preview handler and to the metadata outputs.
 * startRunning() gives each device a handler that calls deliver(), which runs on the camera's
 * thread, hands the frame to the preview, then offers it to each output on the output queue. Lists
 * are copied under m_mutex so that device calls run unlocked.
 */
#include "CaptureSession.h"

#include "CaptureDeviceInput.h"
#include "DispatchQueue.h"
#include "MetadataOutput.h"

namespace platform {

CaptureSession::CaptureSession() = default;

CaptureSession::~CaptureSession()
{
    // Stopping here makes every device stop calling deliver() on this object before it is
    // destroyed.
    stopRunning();
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input)
{
    std::lock_guard lock(m_mutex);
    m_inputs.append(std::move(input));
}

void CaptureSession::addOutput(std::shared_ptr<MetadataOutput> output)
{
    std::lock_guard lock(m_mutex);
    m_outputs.append(std::move(output));
}

QList<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const
{
    std::lock_guard lock(m_mutex);
    return m_inputs;
}

QList<std::shared_ptr<MetadataOutput>> CaptureSession::outputs() const
{
    std::lock_guard lock(m_mutex);
    return m_outputs;
}

void CaptureSession::setOutputQueue(std::shared_ptr<DispatchQueue> queue)
{
    std::lock_guard lock(m_mutex);
    m_outputQueue = std::move(queue);
}

void CaptureSession::startRunning()
{
    QList<std::shared_ptr<CaptureDeviceInput>> inputs;
    {
        std::lock_guard lock(m_mutex);
        // A second start returns early, so a device is never handed the handler twice.
        if (m_running)
            return;
        m_running = true;
        inputs = m_inputs;
    }
    // Devices are started outside the lock, because a device may deliver at once and deliver()
    // takes the same mutex.
    for (const auto &input : inputs)
        input->device()->startFrames([this](const QVideoFrame &frame) { deliver(frame); });
}

void CaptureSession::stopRunning()
{
    QList<std::shared_ptr<CaptureDeviceInput>> inputs;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        m_running = false;
        inputs = m_inputs;
    }
    // stopFrames() waits for a running handler, which may be inside deliver() waiting for m_mutex,
    // so it is called only after the lock is released.
    for (const auto &input : inputs)
        input->device()->stopFrames();
}

bool CaptureSession::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void CaptureSession::setPreviewHandler(FrameHandler handler)
{
    std::lock_guard lock(m_previewMutex);
    m_preview = std::move(handler);
}

void CaptureSession::deliver(const QVideoFrame &frame)
{
    QList<std::shared_ptr<MetadataOutput>> outputs;
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        outputs = m_outputs;
        queue = m_outputQueue;
    }
    {
        // The preview mutex is held while the preview runs, so setPreviewHandler() waits for a
        // call in progress.
        std::lock_guard lock(m_previewMutex);
        if (m_preview)
            m_preview(frame);
    }
    // Without an output queue, the outputs get no frames, while the preview still gets them.
    if (!queue)
        return;
    for (const auto &output : outputs)
        output->offer(frame, *queue);
}

} // namespace platform

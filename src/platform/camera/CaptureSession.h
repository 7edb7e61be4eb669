#pragma once

#include "CaptureDevice.h"

#include <QList>

#include <memory>
#include <mutex>

namespace platform {

class CaptureDeviceInput;
class DispatchQueue;
class MetadataOutput;

// Connects camera inputs to outputs and to the preview. Configured on the main thread; started and stopped on any.
// A session without input runs and delivers nothing. Destroying it stops it.
class CaptureSession {
public:
    CaptureSession();
    ~CaptureSession();
    CaptureSession(const CaptureSession &) = delete;
    CaptureSession &operator=(const CaptureSession &) = delete;

    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    void addOutput(std::shared_ptr<MetadataOutput> output);
    QList<std::shared_ptr<CaptureDeviceInput>> inputs() const;
    QList<std::shared_ptr<MetadataOutput>> outputs() const;

    // The queue on which the outputs read frames; without one they get none.
    void setOutputQueue(std::shared_ptr<DispatchQueue> queue);

    void startRunning();
    void stopRunning();
    bool isRunning() const;

    // Where the picture goes; called on the camera's thread, never after it has been replaced.
    void setPreviewHandler(FrameHandler handler);

private:
    void deliver(const QVideoFrame &frame);

    mutable std::mutex m_mutex;
    QList<std::shared_ptr<CaptureDeviceInput>> m_inputs;
    QList<std::shared_ptr<MetadataOutput>> m_outputs;
    std::shared_ptr<DispatchQueue> m_outputQueue;
    bool m_running = false;
    std::mutex m_previewMutex;
    FrameHandler m_preview;
};

} // namespace platform

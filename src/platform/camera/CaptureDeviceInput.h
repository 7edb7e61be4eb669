#pragma once

#include "CaptureDevice.h"

#include <memory>

namespace platform {

// A camera opened as the picture source of a capture session.
class CaptureDeviceInput {
public:
    // Nothing, with the error set, when the camera cannot be opened.
    static std::shared_ptr<CaptureDeviceInput> make(std::shared_ptr<CaptureDevice> device, QString *error);

    const std::shared_ptr<CaptureDevice> &device() const { return m_device; }

private:
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device)
        : m_device(std::move(device))
    {
    }

    std::shared_ptr<CaptureDevice> m_device;
};

} // namespace platform

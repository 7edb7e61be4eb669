/*
 * Builds a capture input only from a camera that opens, and reports why not through an optional
 * error string.
 */
#include "CaptureDeviceInput.h"

namespace platform {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::make(std::shared_ptr<CaptureDevice> device, QString *error)
{
    if (!device) {
        if (error)
            *error = QStringLiteral("No capture device.");
        return nullptr;
    }
    // open() returns the error text; when error is null, the failure shows only as the null
    // result.
    if (const auto failure = device->open()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    return std::shared_ptr<CaptureDeviceInput>(new CaptureDeviceInput(std::move(device)));
}

} // namespace platform

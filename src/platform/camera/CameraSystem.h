#pragma once

#include "CaptureDevice.h"

#include <memory>

namespace platform {

// Whether this user may use the camera.
enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

// The cameras of the machine and the access to them.
class CameraSystem {
public:
    virtual ~CameraSystem() = default;

    virtual AuthorizationStatus authorizationStatus() = 0;
    // The camera a scanner uses; none on a machine without one. While something holds it, every caller gets the
    // same device.
    virtual std::shared_ptr<CaptureDevice> defaultVideoDevice() = 0;

    static CameraSystem &shared();
    // Replaces the shared system (tests); returns the previous one. Null restores the machine's at the next use.
    static std::shared_ptr<CameraSystem> setShared(std::shared_ptr<CameraSystem> system);
};

// A camera system of fixed answers (tests and screenshots).
class StaticCameraSystem : public CameraSystem {
public:
    explicit StaticCameraSystem(std::shared_ptr<CaptureDevice> device = nullptr,
                                AuthorizationStatus status = AuthorizationStatus::Authorized)
        : device(std::move(device))
        , status(status)
    {
    }

    AuthorizationStatus authorizationStatus() override { return status; }
    std::shared_ptr<CaptureDevice> defaultVideoDevice() override { return device; }

    std::shared_ptr<CaptureDevice> device;
    AuthorizationStatus status;
};

} // namespace platform

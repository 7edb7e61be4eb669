#pragma once

#include "CameraSystem.h"

#include <QByteArray>

#include <atomic>

namespace platform {

// The machine's cameras through Qt Multimedia. Access is denied when the camera's device file refuses this user,
// or once a camera of this program has failed for lack of permission.
class QtCameraSystem : public CameraSystem {
public:
    AuthorizationStatus authorizationStatus() override;
    std::shared_ptr<CaptureDevice> defaultVideoDevice() override;

    // Whether the error text of a failing camera tells of refused access.
    static bool isAccessError(const QString &error);
    // Whether the device file behind a camera id refuses this user.
    static bool deviceFileRefusesAccess(const QByteArray &cameraId);

private:
    std::weak_ptr<CaptureDevice> m_device;
    QByteArray m_deviceId;
    std::shared_ptr<std::atomic_bool> m_deniedByError = std::make_shared<std::atomic_bool>(false);
};

} // namespace platform

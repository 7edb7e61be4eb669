/*
 * Answers whether the camera may be used and hands out one shared capture device for the chosen
 * camera. Access is refused when the camera's device file refuses this user, or when a flag is
 * set. Any device made here sets that flag when its camera reports an access error, and the flag
 * stays set for the life of this object.
 */
#include "QtCameraSystem.h"

#include "QtCaptureDevice.h"
#include "platform/foundation/Console.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

// A back-facing camera where the machine tells (phones), else the desktop's default one.
QCameraDevice scannerCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    }
    return QMediaDevices::defaultVideoInput();
}

} // namespace

AuthorizationStatus QtCameraSystem::authorizationStatus()
{
    if (m_deniedByError->load())
        return AuthorizationStatus::Denied;
    const QCameraDevice camera = scannerCamera();
    if (!camera.isNull() && deviceFileRefusesAccess(camera.id()))
        return AuthorizationStatus::Denied;
    return AuthorizationStatus::Authorized;
}

std::shared_ptr<CaptureDevice> QtCameraSystem::defaultVideoDevice()
{
    const QCameraDevice camera = scannerCamera();
    if (camera.isNull())
        return nullptr;
    // The device is reused only while someone still holds it and the camera id is unchanged;
    // otherwise a new one is made and remembered.
    if (auto device = m_device.lock(); device && m_deviceId == camera.id())
        return device;
    // The handler holds its own reference to the flag, so a device can still record a refusal
    // after this object is gone.
    auto device = std::make_shared<QtCaptureDevice>(camera, [denied = m_deniedByError](const QString &error) {
        print(error);
        if (isAccessError(error))
            denied->store(true);
    });
    m_device = device;
    m_deviceId = camera.id();
    return device;
}

bool QtCameraSystem::isAccessError(const QString &error)
{
    return error.contains(QLatin1String("permission"), Qt::CaseInsensitive)
           || error.contains(QLatin1String("not permitted"), Qt::CaseInsensitive);
}

bool QtCameraSystem::deviceFileRefusesAccess(const QByteArray &cameraId)
{
    // Video4Linux cameras are known by their device file.
    if (!cameraId.startsWith("/dev/"))
        return false;
    if (::access(cameraId.constData(), R_OK | W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM;
}

} // namespace platform

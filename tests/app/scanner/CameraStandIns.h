#pragma once

#include "platform/camera/CameraPrivacySettings.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImageFileCaptureDevice.h"

#include <memory>

namespace scanner_tests {

// A camera of image files and recorded privacy settings, the shared ones while the object lives. A fixture takes
// it as a base, so that what uses the camera is gone before the previous ones come back.
class CameraStandIns {
protected:
    CameraStandIns()
        : previousSystem(platform::CameraSystem::setShared(cameras))
        , previousSettings(platform::CameraPrivacySettings::setShared(privacySettings))
    {
    }
    ~CameraStandIns()
    {
        platform::CameraSystem::setShared(previousSystem);
        platform::CameraPrivacySettings::setShared(previousSettings);
    }
    CameraStandIns(const CameraStandIns &) = delete;
    CameraStandIns &operator=(const CameraStandIns &) = delete;

    std::shared_ptr<platform::ImageFileCaptureDevice> device = std::make_shared<platform::ImageFileCaptureDevice>(
        platform::ImageFileCaptureDevice::Configuration{1.0, 6.0, true, {}, {}, {}});
    std::shared_ptr<platform::StaticCameraSystem> cameras = std::make_shared<platform::StaticCameraSystem>(device);
    std::shared_ptr<platform::CameraPrivacySettingsRecorder> privacySettings =
        std::make_shared<platform::CameraPrivacySettingsRecorder>();

private:
    std::shared_ptr<platform::CameraSystem> previousSystem;
    std::shared_ptr<platform::CameraPrivacySettings> previousSettings;
};

} // namespace scanner_tests

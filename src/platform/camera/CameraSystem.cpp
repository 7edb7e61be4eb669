/*
 * Gives the process-wide camera system through SharedService, built as a QtCameraSystem when none
 * has been set, and lets it be replaced, returning the previous one.
 */
#include "CameraSystem.h"

#include "QtCameraSystem.h"
#include "platform/foundation/SharedService.h"

namespace platform {

using SharedCameraSystem = SharedService<CameraSystem, QtCameraSystem>;

CameraSystem &CameraSystem::shared()
{
    return *SharedCameraSystem::get();
}

std::shared_ptr<CameraSystem> CameraSystem::setShared(std::shared_ptr<CameraSystem> system)
{
    return SharedCameraSystem::replace(std::move(system));
}

} // namespace platform

#include "CameraSystem.h"

#include "QtCameraSystem.h"

#include <mutex>

namespace platform {
namespace {

std::mutex systemMutex;

std::shared_ptr<CameraSystem> &current()
{
    static std::shared_ptr<CameraSystem> system = std::make_shared<QtCameraSystem>();
    return system;
}

} // namespace

CameraSystem &CameraSystem::shared()
{
    std::lock_guard lock(systemMutex);
    return *current();
}

std::shared_ptr<CameraSystem> CameraSystem::setShared(std::shared_ptr<CameraSystem> system)
{
    std::lock_guard lock(systemMutex);
    auto previous = current();
    current() = system ? std::move(system) : std::make_shared<QtCameraSystem>();
    return previous;
}

} // namespace platform

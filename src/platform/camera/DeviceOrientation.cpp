/*
 * Holds one process-wide orientation monitor, never deleted, whose value changes only through
 * setOrientation(), which signals on every call, even when the value is the same.
 */
#include "DeviceOrientation.h"

namespace platform {

DeviceOrientationMonitor &DeviceOrientationMonitor::current()
{
    static auto *monitor = new DeviceOrientationMonitor;
    return *monitor;
}

void DeviceOrientationMonitor::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    emit orientationDidChange();
}

} // namespace platform

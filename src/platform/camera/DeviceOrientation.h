#pragma once

#include <QObject>

namespace platform {

// How the device is held, and its changes. Desktops have no orientation sensor: the value stays Unknown unless set.
class DeviceOrientationMonitor : public QObject {
    Q_OBJECT

public:
    enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
    Q_ENUM(Orientation)

    static DeviceOrientationMonitor &current();

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);

signals:
    void orientationDidChange();

private:
    Orientation m_orientation = Orientation::Unknown;
};

} // namespace platform

#pragma once

#include <QString>

#include <memory>

class QGuiApplication;

namespace platform {

// The GUI of a program, started only where it has a display: Qt aborts without one. With neither DISPLAY nor
// WAYLAND_DISPLAY set (and Qt not told to draw elsewhere, as offscreen), says so on the console as "PROGRAM: ..." and
// gives null; with a display named but out of reach, says so and ends the program with status 1.
std::unique_ptr<QGuiApplication> startGui(int &argc, char **argv, const QString &program);

} // namespace platform

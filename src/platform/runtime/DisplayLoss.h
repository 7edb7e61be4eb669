#pragma once

#include <functional>

namespace platform {

// When the connection to the X server breaks (a logout, a server that died), runs the last work on the main thread,
// from its event loop, and ends the process with the status exitStatus then gives (0 without one, as a quit would).
// Left alone, Qt ends the process from inside its event loop, and Xlib from whichever thread meets the broken
// connection (the render thread), while the program's objects and threads still run and the exit handlers free what
// they use; nor can the window be taken down in order, as that waits on the display.
void endWhenDisplayGoes(std::function<void()> lastWork, std::function<int()> exitStatus = {});

} // namespace platform

#pragma once

namespace platform {

// Ends the Qt event loop on SIGTERM, SIGINT and SIGHUP, so that the program shuts down as if its window closed.
void quitOnTerminationSignals();

} // namespace platform

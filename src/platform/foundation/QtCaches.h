#pragma once

namespace platform {

// Qt's caches of compiled shaders, which Qt makes open to all under a lax umask (and reads back at the next start),
// made the user's alone before Qt writes them: the program's cache folder (with the graphical effects' shaders and
// the pipeline cache in it) and the cache of compiled OpenGL programs beside it. Where one cannot be had so (others
// may write on the way), Qt is told to keep its shaders off the disk. Called once the application object is named.
void closePrivateQtCaches();

} // namespace platform

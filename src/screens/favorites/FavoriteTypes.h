#pragma once

namespace screens {

// Makes the favourites section's C++ objects known to QML (each QML file takes its object as the required property
// `view`), with the rows, the detail screen and the shared components they draw with. Safe to call again.
void registerFavoriteTypes();

} // namespace screens

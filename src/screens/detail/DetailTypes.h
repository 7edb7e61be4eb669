#pragma once

namespace screens {

// Makes the detail screen's C++ objects known to QML (QRDetailView.qml takes its QRDetailView as the required
// property `view`), with the shared components and the platform's UI types it draws with. Safe to call again.
void registerDetailTypes();

} // namespace screens

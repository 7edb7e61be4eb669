#pragma once

namespace app {

// Makes the settings sheet's C++ objects known to QML (SettingsView.qml takes its SettingsView as the required
// property `view`), with the shared components, the library's sheets and the platform types it draws with. Safe to call
// again.
void registerSettingsTypes();

} // namespace app

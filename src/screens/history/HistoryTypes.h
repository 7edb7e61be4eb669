#pragma once

namespace screens {

// Makes the history list's C++ objects known to QML (HistoryListView.qml takes its HistoryListView as the required
// property `view`), with the rows and the detail screen it shows. Safe to call again.
void registerHistoryTypes();

} // namespace screens

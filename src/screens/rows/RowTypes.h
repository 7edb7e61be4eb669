#pragma once

namespace screens {

// Makes the list rows' C++ objects known to QML (HistoryCellView.qml takes its HistoryCellView as the required
// property `view`), with the shared components and the image item the rows draw their icons with. Safe to call again.
void registerRowTypes();

} // namespace screens

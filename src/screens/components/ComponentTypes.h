#pragma once

namespace screens {

// Makes the shared components's C++ objects known to QML (without creatable names: their QML files carry the names) and
// registers the platform's UI types too. Safe to call again.
void registerComponentTypes();

} // namespace screens

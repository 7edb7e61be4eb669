#pragma once

namespace extension {

// Makes Sendlet's C++ objects known to QML, with the detail screen's types. Safe to call again.
void registerExtensionTypes();

} // namespace extension

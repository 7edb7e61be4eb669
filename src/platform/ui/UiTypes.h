#pragma once

namespace platform {

// Makes the UI stand-ins known to QML under "Vellumo.Platform" (Environment, Theme, PresentationOptions and their
// enumerations, the Symbols singleton); the objects themselves are only ever made in C++. Safe to call again.
void registerUiTypes();

} // namespace platform

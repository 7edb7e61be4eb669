#pragma once

namespace platform {

// Makes the presented controllers and ImageView known to QML (module Vellumo.Platform), with the platform's UI
// types. Safe to call again.
void registerPresentationTypes();

} // namespace platform

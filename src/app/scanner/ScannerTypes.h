#pragma once

namespace app {

// Makes the camera scanner's objects known to QML (module Vellumo.Scanner); safe to call more than once.
void registerScannerTypes();

} // namespace app

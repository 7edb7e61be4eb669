#pragma once

namespace app {

// Makes the application's views known to QML under "Vellumo.App" (with the screens' types they contain); the
// objects themselves are only ever made in C++. Safe to call again.
void registerAppTypes();

} // namespace app

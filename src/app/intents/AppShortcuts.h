#pragma once

#include "platform/intents/AppIntentsRuntime.h"

#include <vector>

namespace app {

// The one ready-made shortcut: the code scanner.
struct AppShortcuts {
    static std::vector<platform::AppShortcut> appShortcuts();
};

// Everything the application offers to the shortcuts runtime.
void registerAppIntents(platform::AppIntentsRuntime &runtime);

} // namespace app

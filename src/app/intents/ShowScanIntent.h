#pragma once

#include "platform/intents/IntentParameter.h"

#include <QString>

#include <tuple>

namespace app {

// Opens the application with the camera scanner, through the application's own URL.
struct ShowScanIntent {
    static QString title() { return QStringLiteral("Code Scanner"); }
    static constexpr bool openAppWhenRun = true;

    platform::IntentParameter<bool> openAfterScan{{.title = QStringLiteral("Open after scan")}, true};

    auto parameters() { return std::tuple{platform::bindParameter(QStringLiteral("openAfterScan"), openAfterScan)}; }

    void perform();
};

} // namespace app

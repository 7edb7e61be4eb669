#pragma once

#include "QREntity.h"

#include "platform/intents/IntentParameter.h"

#include <tuple>

namespace app {

// Opens the application on the detail sheet of one favourite, through the application's own URL.
struct ShowFavoriteIntent {
    static QString title() { return QStringLiteral("Show Favorite QR Code"); }
    static constexpr bool openAppWhenRun = true;

    platform::IntentParameter<QREntity> target{{.title = QStringLiteral("Favorite QR Code")}};

    auto parameters() { return std::tuple{platform::bindParameter(QStringLiteral("target"), target)}; }

    void perform();
};

} // namespace app

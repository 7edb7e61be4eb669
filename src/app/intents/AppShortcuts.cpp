/*
 * Declares one app shortcut, which runs ShowScanIntent with a phrase built around the
 * application-name token. Registers the three intents and the QR entity under their type names
 * with the intents runtime, then that shortcut list.
 */
#include "AppShortcuts.h"

#include "QREntity.h"
#include "ScanQRFromImageIntent.h"
#include "ShowFavoriteIntent.h"
#include "ShowScanIntent.h"

namespace app {

std::vector<platform::AppShortcut> AppShortcuts::appShortcuts()
{
    return {platform::AppShortcut::make(
        ShowScanIntent{}, {QStringLiteral("Scan QR Code with ") + platform::AppShortcut::applicationNameToken()},
        QStringLiteral("Scan QR Code"), QStringLiteral("qrcode.viewfinder"))};
}

void registerAppIntents(platform::AppIntentsRuntime &runtime)
{
    runtime.registerIntent<ScanQRFromImageIntent>(QStringLiteral("ScanQRFromImageIntent"));
    runtime.registerIntent<ShowFavoriteIntent>(QStringLiteral("ShowFavoriteIntent"));
    runtime.registerIntent<ShowScanIntent>(QStringLiteral("ShowScanIntent"));
    runtime.registerEntity<QREntity>(QStringLiteral("QREntity"));
    runtime.registerShortcuts(AppShortcuts::appShortcuts());
}

} // namespace app

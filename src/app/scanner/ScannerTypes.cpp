/*
 * Registers the scanner's C++ types with QML under one URI, at most once per process.
 */
#include "ScannerTypes.h"

#include "ScanOverlayView.h"
#include "ScanQRViewController.h"
#include "ScanViewRepresentable.h"

#include "platform/camera/VideoPreviewLayer.h"
#include "platform/ui/Environment.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/UiTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace app {

void registerScannerTypes()
{
    // Runs on every call, outside the once guard.
    platform::registerUiTypes();
    static std::once_flag once;
    // std::call_once runs the block once even when calls race from several threads.
    std::call_once(once, [] {
        const char *uri = "Vellumo.Scanner";
        // Anonymous types can serve as property types but cannot be named in QML; only
        // VideoPreviewLayer gets a name, and QML cannot create it.
        qmlRegisterAnonymousType<ScanQRViewController>(uri, 1);
        qmlRegisterAnonymousType<ScanViewRepresentable>(uri, 1);
        qmlRegisterAnonymousType<ScanOverlayView>(uri, 1);
        qmlRegisterUncreatableType<platform::VideoPreviewLayer>(uri, 1, 0, "VideoPreviewLayer",
                                                                QStringLiteral("made by the C++ side only"));
        qmlRegisterAnonymousType<platform::PinchGestureRecognizer>(uri, 1);
    });
}

} // namespace app

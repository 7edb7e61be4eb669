#pragma once

#include <QObject>
#include <QString>

namespace app {

// Receives what the camera scanner reports. Held weakly by the scanner.
class QRScannerDelegate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The text of a recognised QR code.
    virtual void foundCode(const QString &code) = 0;
    // Camera access is denied.
    virtual void cameraPermissionDenied() = 0;
};

} // namespace app

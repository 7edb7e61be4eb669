#pragma once

#include "QRScannerDelegate.h"
#include "ScanQRViewController.h"

#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

namespace app {

class ScanViewRepresentable;

// Turns the scanner's two reports into the representable's result action and a write to its permission binding.
class ScanViewRepresentableCoordinator : public QRScannerDelegate {
    Q_OBJECT

public:
    // Only ever made with the representable it serves.
    explicit ScanViewRepresentableCoordinator(ScanViewRepresentable *parent);
    ScanViewRepresentableCoordinator() = delete;

    ScanViewRepresentable *parentView() const { return m_parent; }
    void setParentView(ScanViewRepresentable *parent) { m_parent = parent; }

    void foundCode(const QString &code) override;
    void cameraPermissionDenied() override;

private:
    QPointer<ScanViewRepresentable> m_parent;
};

// The camera scanner as the import bar places it in its sheet: it makes its coordinator and the scanner controller
// when its view is hosted (ScanViewRepresentable.qml does so as it appears). Make one each time the sheet opens and
// release it with deleteLater when the sheet closes: that releases the camera.
class ScanViewRepresentable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScanViewRepresentableObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(app::ScanQRViewController *controller READ controller NOTIFY controllerChanged)

public:
    using Coordinator = ScanViewRepresentableCoordinator;
    using ResultAction = std::function<void(const QString &text)>;

    // noPermission: set to true when camera access is denied. newResultAction: receives the scanned text.
    // environment: that of the presented sheet; the controller's dismissal goes to its dismiss action.
    ScanViewRepresentable(platform::Binding<bool> noPermission, ResultAction newResultAction,
                          platform::Environment *environment = nullptr, QObject *parent = nullptr);
    ~ScanViewRepresentable() override;

    const platform::Binding<bool> &noPermission() const { return m_noPermission; }
    const ResultAction &newResultAction() const { return m_newResultAction; }
    Coordinator *coordinator() const { return m_coordinator; }
    ScanQRViewController *controller() const { return m_controller; }

    Coordinator *makeCoordinator();
    // Made with the coordinator as its delegate; nothing is updated on it afterwards.
    ScanQRViewController *makeUIViewController(Coordinator *coordinator);

    // The hosting: the coordinator, then the controller, once. The controller's view loads when its QML shows it.
    Q_INVOKABLE void host();

signals:
    void controllerChanged();

private:
    platform::Binding<bool> m_noPermission;
    ResultAction m_newResultAction;
    QPointer<platform::Environment> m_environment;
    Coordinator *m_coordinator = nullptr;
    ScanQRViewController *m_controller = nullptr;
};

} // namespace app

/*
 * Wires the scanner for the import bar: host makes the coordinator and then the controller, once.
 * The controller reports to the coordinator, which forwards the scanned text to the result action
 * and a denial to the permission binding. The controller's dismissal goes to the environment's
 * dismiss.
 */
#include "ScanViewRepresentable.h"

#include "platform/ui/Environment.h"

namespace app {

ScanViewRepresentableCoordinator::ScanViewRepresentableCoordinator(ScanViewRepresentable *parent)
    : QRScannerDelegate(parent)
    , m_parent(parent)
{
}

void ScanViewRepresentableCoordinator::foundCode(const QString &code)
{
    // The QPointer yields null once the representable is gone, and an empty action drops the code.
    if (m_parent && m_parent->newResultAction())
        m_parent->newResultAction()(code);
}

void ScanViewRepresentableCoordinator::cameraPermissionDenied()
{
    // Writes true through the binding, so the import bar's permission flag and the overlay
    // following it change.
    if (m_parent)
        m_parent->noPermission().set(true);
}

ScanViewRepresentable::ScanViewRepresentable(platform::Binding<bool> noPermission, ResultAction newResultAction,
                                             platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_noPermission(std::move(noPermission))
    , m_newResultAction(std::move(newResultAction))
    , m_environment(environment)
{
}

ScanViewRepresentable::~ScanViewRepresentable()
{
    // The controller goes first: it stops the camera while its delegate still exists.
    delete m_controller;
}

ScanViewRepresentable::Coordinator *ScanViewRepresentable::makeCoordinator()
{
    // The coordinator is a child of the representable and is deleted with it.
    return new Coordinator(this);
}

ScanQRViewController *ScanViewRepresentable::makeUIViewController(Coordinator *coordinator)
{
    auto *controller = new ScanQRViewController(this);
    controller->setDelegate(coordinator);
    // The environment is captured as a guarded pointer, so a dismissal after the sheet's
    // environment is gone does nothing.
    controller->setDismissAction([environment = m_environment] {
        if (environment)
            environment->dismiss();
    });
    return controller;
}

void ScanViewRepresentable::host()
{
    // A second host call keeps the existing coordinator and controller.
    if (m_controller)
        return;
    m_coordinator = makeCoordinator();
    m_controller = makeUIViewController(m_coordinator);
    emit controllerChanged();
}

} // namespace app

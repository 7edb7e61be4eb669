/*
 * Backs the scanner sheet's overlay: it follows the permission binding, probes the default camera
 * when the form appears, and switches that camera's torch. Permission and camera changes both
 * raise messageChanged, so the message symbol, text and settings button refresh together. The
 * torch state is only what the last toggle set; each press reads the device's mode again.
 */
#include "ScanOverlayView.h"

#include "common/ui/SheetCloseIndicator.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"
#include "platform/camera/CameraPrivacySettings.h"
#include "platform/camera/CameraSystem.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Localization.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/Theme.h"

namespace app {

ScanOverlayView::ScanOverlayView(platform::Binding<bool> noCameraPermission, platform::Environment *environment,
                                 QObject *parent)
    : QObject(parent)
    , m_noCameraPermission(std::move(noCameraPermission))
    , m_environment(environment)
    , m_presentation(new platform::PresentationOptions(this))
    , m_darkTheme(new platform::Theme(this))
    , m_lightTheme(new platform::Theme(this))
    , m_canOpenSettings(platform::CameraPrivacySettings::shared().isKnown())
{
    // Both themes are fixed here; nothing changes them later.
    m_darkTheme->setDark(true);
    m_lightTheme->setDark(false);
    // The binding only reports a change; re-emitting it as the property's signal lets QML follow
    // noCameraPermission and, through the connection below, the message properties.
    m_noCameraPermission.onChange(this, [this] { emit noCameraPermissionChanged(); });
    connect(this, &ScanOverlayView::noCameraPermissionChanged, this, &ScanOverlayView::messageChanged);
    connect(this, &ScanOverlayView::noCameraChanged, this, &ScanOverlayView::messageChanged);
    // The close indicator goes into this overlay's presentation options, tied to the sheet's
    // environment.
    WendricCommon::addCloseIndicator(*m_presentation, environment);
}

QString ScanOverlayView::torchSymbol() const
{
    return m_isTorchOn ? QStringLiteral("flashlight.on.fill") : QStringLiteral("flashlight.off.fill");
}

// The refused permission comes first: it is what the user can mend.
QString ScanOverlayView::messageSymbol() const
{
    // Only meaningful while showsMessage holds; otherwise it still returns the no-camera symbol.
    return noCameraPermission() ? QStringLiteral("hand.raised.palm.facing.fill") : QStringLiteral("video.slash.fill");
}

QString ScanOverlayView::messageText() const
{
    if (noCameraPermission())
        return localized(QStringLiteral("Camera access is required to scan QR codes."));
    // Empty while neither a refused permission nor a missing camera applies.
    return m_noCamera ? localized(QStringLiteral("No camera found")) : QString();
}

QString ScanOverlayView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void ScanOverlayView::appear()
{
    const auto device = platform::CameraSystem::shared().defaultVideoDevice();
    // Without a device hasTorch keeps its former value, so the torch button stays as it was.
    if (device)
        setHasTorch(device->hasTorch());
    platform::assignProperty(m_noCamera, device == nullptr, this, &ScanOverlayView::noCameraChanged);
}

void ScanOverlayView::toggleTorch()
{
    const auto device = platform::CameraSystem::shared().defaultVideoDevice();
    if (!device || !device->hasTorch())
        return;
    // A failed lock is printed and the torch is left alone; no unlock follows, as nothing was
    // locked.
    if (const auto error = device->lockForConfiguration()) {
        platform::print(*error);
        return;
    }
    // The device's own mode decides: a torch switched on elsewhere goes off at the first press.
    if (device->torchMode() == platform::CaptureDevice::TorchMode::On) {
        device->setTorchMode(platform::CaptureDevice::TorchMode::Off);
        setIsTorchOn(false);
    } else if (const auto error = device->setTorchModeOn(1.0f)) {
        platform::print(*error);
    } else {
        setIsTorchOn(true);
    }
    // Reached on every path after a successful lock, so the device is never left locked.
    device->unlockForConfiguration();
}

void ScanOverlayView::openSettings()
{
    // QML offers this only where offersSettings holds, that is with a refused permission and a
    // known settings page.
    platform::CameraPrivacySettings::shared().open();
}

void ScanOverlayView::setIsTorchOn(bool on)
{
    platform::assignProperty(m_isTorchOn, on, this, &ScanOverlayView::isTorchOnChanged);
}

void ScanOverlayView::setHasTorch(bool has)
{
    platform::assignProperty(m_hasTorch, has, this, &ScanOverlayView::hasTorchChanged);
}

} // namespace app

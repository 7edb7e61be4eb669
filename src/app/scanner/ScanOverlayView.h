#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/Theme.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

// What the scanner sheet draws over the camera picture: the hint, the viewfinder and the torch button; or, when
// camera access is denied, the message with the button to the desktop's camera settings; or, where there is no
// camera at all, a message that says so in place of a black picture.
class ScanOverlayView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScanOverlayViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool noCameraPermission READ noCameraPermission NOTIFY noCameraPermissionChanged)
    Q_PROPERTY(bool isTorchOn READ isTorchOn NOTIFY isTorchOnChanged)
    Q_PROPERTY(bool hasTorch READ hasTorch NOTIFY hasTorchChanged)
    Q_PROPERTY(QString torchSymbol READ torchSymbol NOTIFY isTorchOnChanged)
    // Found on appearing: the default camera is missing.
    Q_PROPERTY(bool noCamera READ noCamera NOTIFY noCameraChanged)
    // The message in place of the scanning layer, while there is one: its symbol and text.
    Q_PROPERTY(bool showsMessage READ showsMessage NOTIFY messageChanged)
    Q_PROPERTY(QString messageSymbol READ messageSymbol NOTIFY messageChanged)
    Q_PROPERTY(QString messageText READ messageText NOTIFY messageChanged)
    // Only a refused permission is mended in the settings.
    Q_PROPERTY(bool offersSettings READ offersSettings NOTIFY messageChanged)
    // Where the desktop has no camera settings page we know, the permission message shows no button.
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(platform::PresentationOptions *presentation READ presentation CONSTANT)
    // The hint is drawn in the dark appearance; the torch button in the light one while the torch is on.
    Q_PROPERTY(platform::Theme *darkTheme READ darkTheme CONSTANT)
    Q_PROPERTY(platform::Theme *lightTheme READ lightTheme CONSTANT)

public:
    // noCameraPermission: the import bar's permission flag, followed as it changes.
    ScanOverlayView(platform::Binding<bool> noCameraPermission, platform::Environment *environment,
                    QObject *parent = nullptr);

    bool noCameraPermission() const { return m_noCameraPermission.get(); }
    bool isTorchOn() const { return m_isTorchOn; }
    bool hasTorch() const { return m_hasTorch; }
    QString torchSymbol() const;
    bool noCamera() const { return m_noCamera; }
    bool showsMessage() const { return noCameraPermission() || m_noCamera; }
    QString messageSymbol() const;
    QString messageText() const;
    bool offersSettings() const { return noCameraPermission() && m_canOpenSettings; }
    bool canOpenSettings() const { return m_canOpenSettings; }
    platform::Environment *environment() const { return m_environment; }
    platform::PresentationOptions *presentation() const { return m_presentation; }
    platform::Theme *darkTheme() const { return m_darkTheme; }
    platform::Theme *lightTheme() const { return m_lightTheme; }

    Q_INVOKABLE QString localized(const QString &key) const;
    // The scanning form has appeared: the torch button shows where the default camera has a torch; without a
    // camera the message takes the scanning form's place.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void toggleTorch();
    Q_INVOKABLE void openSettings();

signals:
    void noCameraPermissionChanged();
    void isTorchOnChanged();
    void hasTorchChanged();
    void noCameraChanged();
    void messageChanged();

private:
    void setIsTorchOn(bool on);
    void setHasTorch(bool has);

    platform::Binding<bool> m_noCameraPermission;
    QPointer<platform::Environment> m_environment;
    platform::PresentationOptions *m_presentation = nullptr;
    platform::Theme *m_darkTheme = nullptr;
    platform::Theme *m_lightTheme = nullptr;
    bool m_isTorchOn = false;
    bool m_hasTorch = false;
    bool m_noCamera = false;
    bool m_canOpenSettings = false;
};

} // namespace app

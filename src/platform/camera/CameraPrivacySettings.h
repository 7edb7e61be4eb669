#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// The desktop's settings page where a user allows programs the camera.
class CameraPrivacySettings {
public:
    virtual ~CameraPrivacySettings() = default;

    // Whether this desktop has such a page that we know how to open.
    virtual bool isKnown() const = 0;
    // Opens it; false where none is known or it could not be started.
    virtual bool open() = 0;

    static CameraPrivacySettings &shared();
    static std::shared_ptr<CameraPrivacySettings> setShared(std::shared_ptr<CameraPrivacySettings> settings);
};

// GNOME's camera page of its settings program, where that desktop runs.
class DesktopCameraPrivacySettings : public CameraPrivacySettings {
public:
    bool isKnown() const override;
    bool open() override;

    // The program and arguments that open the page on the named desktops (XDG_CURRENT_DESKTOP); empty where none
    // is known.
    static QStringList command(const QString &currentDesktop);
};

// Counts the openings (tests).
class CameraPrivacySettingsRecorder : public CameraPrivacySettings {
public:
    bool isKnown() const override { return known; }
    bool open() override
    {
        ++openings;
        return known;
    }

    bool known = true;
    int openings = 0;
};

} // namespace platform

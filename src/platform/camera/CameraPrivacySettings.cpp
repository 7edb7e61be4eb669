/*
 * Opens the desktop's camera settings page by starting a program chosen from XDG_CURRENT_DESKTOP,
 * and keeps a shared instance that can be replaced. command() maps the desktop list to a program
 * and its arguments, isKnown() checks that the program is on PATH, and open() starts it detached.
 */
#include "CameraPrivacySettings.h"

#include "platform/foundation/SharedService.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

QStringList commandHere()
{
    return DesktopCameraPrivacySettings::command(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace

using SharedPrivacySettings = SharedService<CameraPrivacySettings, DesktopCameraPrivacySettings>;

CameraPrivacySettings &CameraPrivacySettings::shared()
{
    return *SharedPrivacySettings::get();
}

std::shared_ptr<CameraPrivacySettings> CameraPrivacySettings::setShared(std::shared_ptr<CameraPrivacySettings> settings)
{
    return SharedPrivacySettings::replace(std::move(settings));
}

QStringList DesktopCameraPrivacySettings::command(const QString &currentDesktop)
{
    // The variable may list several names separated by colons, so "ubuntu:GNOME" yields both, and
    // GNOME matches in any letter case.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return {QStringLiteral("gnome-control-center"), QStringLiteral("camera")};
    return {};
}

bool DesktopCameraPrivacySettings::isKnown() const
{
    const QStringList command = commandHere();
    // Known only when a command exists and its program is found on PATH.
    return !command.isEmpty() && !QStandardPaths::findExecutable(command.first()).isEmpty();
}

bool DesktopCameraPrivacySettings::open()
{
    if (!isKnown())
        return false;
    QStringList arguments = commandHere();
    const QString program = arguments.takeFirst();
    // Started detached, so the settings program keeps running independently of this one; gives
    // false if it could not be started.
    return QProcess::startDetached(program, arguments);
}

} // namespace platform

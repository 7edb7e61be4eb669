#include "CameraPrivacySettings.h"

#include <QProcess>
#include <QStandardPaths>

#include <mutex>

namespace platform {
namespace {

std::mutex settingsMutex;

std::shared_ptr<CameraPrivacySettings> &current()
{
    static std::shared_ptr<CameraPrivacySettings> settings = std::make_shared<DesktopCameraPrivacySettings>();
    return settings;
}

QStringList commandHere()
{
    return DesktopCameraPrivacySettings::command(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace

CameraPrivacySettings &CameraPrivacySettings::shared()
{
    std::lock_guard lock(settingsMutex);
    return *current();
}

std::shared_ptr<CameraPrivacySettings> CameraPrivacySettings::setShared(std::shared_ptr<CameraPrivacySettings> settings)
{
    std::lock_guard lock(settingsMutex);
    auto previous = current();
    current() = settings ? std::move(settings) : std::make_shared<DesktopCameraPrivacySettings>();
    return previous;
}

QStringList DesktopCameraPrivacySettings::command(const QString &currentDesktop)
{
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return {QStringLiteral("gnome-control-center"), QStringLiteral("camera")};
    return {};
}

bool DesktopCameraPrivacySettings::isKnown() const
{
    const QStringList command = commandHere();
    return !command.isEmpty() && !QStandardPaths::findExecutable(command.first()).isEmpty();
}

bool DesktopCameraPrivacySettings::open()
{
    if (!isKnown())
        return false;
    QStringList arguments = commandHere();
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

} // namespace platform

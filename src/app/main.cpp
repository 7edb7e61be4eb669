#include "app/VellumoApp.h"

#include "platform/foundation/AppGroup.h"
#include "platform/runtime/ApplicationModel.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/FatalMessage.h"
#include "platform/runtime/GuiStart.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/QtCaches.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Pasteboard.h"

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    if (const std::optional<int> shown = platform::showFatalMessageWhenAsked(argc, argv))
        return *shown;
    const app::VellumoApp::CommandLine commandLine =
        app::VellumoApp::readCommandLine(platform::programArguments(argc, argv));
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    platform::prepareUserFolders();
    // Handed over before the GUI starts: the running window needs no display of this program's.
    platform::ApplicationModel instance;
    if (const std::optional<int> exitCode = app::VellumoApp::handOver(instance, commandLine.request))
        return *exitCode;
    const auto application = platform::startGui(argc, argv, QStringLiteral("vellumo"));
    if (!application)
        return 1;
    QGuiApplication::setApplicationName(QStringLiteral("vellumo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vellumo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vellumo"));
    platform::closePrivateQtCaches();
    platform::UserDefaults::setProgramName(QStringLiteral("vellumo"));
    platform::Analytics::setClient(std::make_shared<platform::AnalyticsQueueFile>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vellumo/vellumo/analytics-queue.jsonl")));

    // Without a desktop clipboard (offscreen), a pasteboard file can stand in for it.
    if (const QString pasteboard = qEnvironmentVariable("VELLUMO_PASTEBOARD_FILE"); !pasteboard.isEmpty())
        platform::Pasteboard::setGeneral(std::make_shared<platform::FilePasteboard>(pasteboard));

    app::VellumoApp vellumo;
    const int exitCode = vellumo.run(instance, commandLine.request);
    instance.close();
    return exitCode;
}

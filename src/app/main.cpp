/*
 * Starts the desktop application. The command line is read first and may end the run with its exit
 * code before anything else is set up. Then the user folders are prepared, the application is
 * named for the desktop and for settings, and analytics is pointed at a queue file under the
 * generic data folder. When the environment names one, a file replaces the clipboard. The app then
 * runs with the parsed request.
 */
#include "app/VellumoApp.h"

#include "platform/foundation/AppGroup.h"
#include "platform/runtime/CommandLine.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Pasteboard.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    const app::VellumoApp::CommandLine commandLine =
        app::VellumoApp::readCommandLine(platform::programArguments(argc, argv));
    // An exit code means the command line alone decided the run: no folders, application object or
    // window are made.
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    platform::prepareUserFolders();
    // Widgets, for the file dialog where the desktop offers none of its own.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vellumo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vellumo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vellumo"));
    // The same program name the intents process sets, so both read the same defaults.
    platform::UserDefaults::setProgramName(QStringLiteral("vellumo"));
    platform::Analytics::setClient(std::make_shared<platform::AnalyticsQueueFile>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vellumo/vellumo/analytics-queue.jsonl")));

    // Without a desktop clipboard (offscreen), a pasteboard file can stand in for it.
    if (const QString pasteboard = qEnvironmentVariable("VELLUMO_PASTEBOARD_FILE"); !pasteboard.isEmpty())
        platform::Pasteboard::setGeneral(std::make_shared<platform::FilePasteboard>(pasteboard));

    app::VellumoApp vellumo;
    return vellumo.run(commandLine.request);
}

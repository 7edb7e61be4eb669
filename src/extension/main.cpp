/*
 * Entry point of the sendlet program. It answers help or an unreadable command line before any
 * application object exists. It then sets the program's names, the analytics queue file and
 * termination handling, and runs one Sendlet with the arguments after the program name.
 */
#include "extension/Sendlet.h"

#include "platform/services/Analytics.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Termination.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = extension::Sendlet::answerCommandLine(platform::programArguments(argc, argv)))
        return *exitCode;
    // Widgets, for the file dialog where the desktop offers none of its own.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("sendlet"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sendlet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sendlet"));
    platform::UserDefaults::setProgramName(QStringLiteral("sendlet"));
    platform::Analytics::setClient(std::make_shared<platform::AnalyticsQueueFile>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vellumo/sendlet/analytics-queue.jsonl")));
    // This is installed before run() starts the event loop, so a termination signal that ends the
    // loop still reaches run()'s final save.
    platform::quitOnTerminationSignals();

    extension::Sendlet sendlet;
    // mid(1) drops the program name, which start() does not expect.
    return sendlet.run(QGuiApplication::arguments().mid(1));
}

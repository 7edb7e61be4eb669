#include "extension/Sendlet.h"

#include "platform/services/Analytics.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/FatalMessage.h"
#include "platform/runtime/GuiStart.h"
#include "platform/runtime/Termination.h"
#include "platform/foundation/QtCaches.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    if (const std::optional<int> shown = platform::showFatalMessageWhenAsked(argc, argv))
        return *shown;
    if (const std::optional<int> exitCode = extension::Sendlet::answerCommandLine(platform::programArguments(argc, argv)))
        return *exitCode;
    const auto application = platform::startGui(argc, argv, QStringLiteral("sendlet"));
    if (!application)
        return 1;
    QGuiApplication::setApplicationName(QStringLiteral("sendlet"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sendlet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sendlet"));
    platform::closePrivateQtCaches();
    platform::UserDefaults::setProgramName(QStringLiteral("sendlet"));
    platform::Analytics::setClient(std::make_shared<platform::AnalyticsQueueFile>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vellumo/sendlet/analytics-queue.jsonl")));
    platform::quitOnTerminationSignals();

    extension::Sendlet sendlet;
    return sendlet.run(QGuiApplication::arguments().mid(1));
}

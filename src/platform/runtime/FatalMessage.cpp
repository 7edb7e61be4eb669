/*
 * Shows a fatal error by starting the same executable again with the message in an environment
 * variable; that new start sees the variable at the top of main and shows a QML window in place of
 * the program. showFatalMessage acts only after showFatalMessageWhenAsked has run in this process,
 * and only with a real display. The child gets a copy of the environment with the variable set,
 * its standard streams on /dev/null and every other descriptor closed. The child is not waited
 * for.
 */
#include "FatalMessage.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Environment.h"
#include "platform/ui/QmlModules.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>

extern char **environ;

namespace platform {
namespace {

constexpr const char *messageVariable = "VELLUMO_FATAL_MESSAGE";

// Set by showFatalMessageWhenAsked; until then showFatalMessage does nothing.
std::atomic<bool> answersMessageStarts{false};

// A display a window can be shown on: a running application on a platform that draws on a screen.
bool hasDisplay()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms draw on no screen.
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

void showFatalMessage(const QString &message)
{
    if (!answersMessageStarts || !hasDisplay())
        return;
    // The new value goes first and any inherited entry of the same name is skipped below, so the
    // child sees exactly one.
    std::vector<std::string> variables{std::string(messageVariable) + '=' + message.toStdString()};
    for (char **variable = environ; *variable; ++variable) {
        // rfind at position 0 is a prefix test.
        if (std::string(*variable).rfind(std::string(messageVariable) + '=', 0) != 0)
            variables.emplace_back(*variable);
    }
    std::vector<char *> environment;
    // These pointers point into the strings of variables, which live until this function returns,
    // past posix_spawn.
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    // It holds nothing of this program's: no descriptor (the store, the instance's lock and socket), no console.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // Closes every descriptor from 3 upward in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const QByteArray name = QFile::encodeName(QCoreApplication::applicationName());
    char *argv[] = {const_cast<char *>(name.constData()), nullptr};
    pid_t pid = 0;
    // /proc/self/exe names this running executable, so the same program starts again.
    posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
}

std::optional<int> showFatalMessageWhenAsked(int &argc, char **argv)
{
    answersMessageStarts = true;
    const QString message = qEnvironmentVariable(messageVariable);
    if (message.isEmpty())
        return std::nullopt;
    // Removed from this process's environment once it has been read.
    qunsetenv(messageVariable);
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Environment environment;
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("environment"), QVariant::fromValue(&environment)},
                                 {QStringLiteral("title"), Bundle::main().displayName()},
                                 {QStringLiteral("message"), message}});
    engine.load(qmlModuleFile(QStringLiteral("Vellumo.Platform"), QStringLiteral("FatalMessage.qml")));
    // If the QML could not be loaded, the exit status is 1.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}

} // namespace platform

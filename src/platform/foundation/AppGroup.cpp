/*
 * Chooses the shared container's path, makes it a private folder, and decides at startup whether a
 * failure must stop the program.
 */
#include "AppGroup.h"

#include "Console.h"
#include "platform/runtime/FatalMessage.h"

#include <QDir>

#include <cstdio>

#include <unistd.h>

namespace platform {

std::optional<QString> appGroupContainer(const QString &identifier, FolderFailure *failure)
{
    QString path = qEnvironmentVariable("VELLUMO_APP_GROUP_DIR");
    if (path.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        // The override is used as given; otherwise the identifier is appended, e.g.
        // /home/u/.local/share/<identifier> when XDG_DATA_HOME is unset.
        path = data + QLatin1Char('/') + identifier;
    }
    if (!makePrivateFolder(path, failure))
        return std::nullopt;
    return QDir(path).absolutePath();
}

void stopWithoutContainer(const FolderFailure &failure)
{
    const QString message = QStringLiteral("Shared file container could not be created.");
    if (!failure.refused) {
        if (!failure.reason.isEmpty())
            print(failure.reason);
        fatalError(message);
    }
    // Nothing is wrong with the program: the user has a folder to close. No core dump, no report.
    print(message + QLatin1Char(' ') + failure.reason);
    showFatalMessage(message + QLatin1Char(' ') + failure.reason);
    // _exit skips stdio flushing, so all open streams are flushed first to keep the printed
    // message.
    std::fflush(nullptr);
    ::_exit(1);
}

void prepareUserFolders()
{
    userRuntimeFolder();
    FolderFailure failure;
    // Only a refused container stops the program here; other failures do not.
    if (!appGroupContainer(QString::fromLatin1(appGroupIdentifier), &failure) && failure.refused)
        stopWithoutContainer(failure);
}

} // namespace platform

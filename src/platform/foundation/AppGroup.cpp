#include "AppGroup.h"

#include "PrivateFiles.h"

#include <QDir>

namespace platform {

std::optional<QString> appGroupContainer(const QString &identifier)
{
    QString path = qEnvironmentVariable("VELLUMO_APP_GROUP_DIR");
    if (path.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        path = data + QLatin1Char('/') + identifier;
    }
    if (!makePrivateFolder(path))
        return std::nullopt;
    return QDir(path).absolutePath();
}

} // namespace platform

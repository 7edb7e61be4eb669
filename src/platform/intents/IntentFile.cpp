#include "IntentFile.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

std::optional<IntentFile> IntentFile::fromPath(const QString &path, QString *error)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the file %1: %2")
                         .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString());
        return std::nullopt;
    }
    return IntentFile{file.readAll(), QFileInfo(path).fileName(), QFileInfo(path).absoluteFilePath()};
}

} // namespace platform

#include "ChosenFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Links are followed this deep at most, as the system does.
constexpr int maximumLinks = 40;

// The file the path names once the user's links are followed; empty (with the reason) at a link of someone else's.
QString followOwnLinks(QString path, QString *error)
{
    for (int link = 0; link <= maximumLinks; ++link) {
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        if (status.st_uid != ::geteuid()) {
            *error = QStringLiteral("%1 is a link of another user's").arg(path);
            return {};
        }
        const QString target = QFile::symLinkTarget(path);
        if (target.isEmpty())
            return path;
        path = target;
    }
    *error = QStringLiteral("%1: too many links").arg(path);
    return {};
}

} // namespace

bool writeChosenFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString reason;
    const QString target = path.isEmpty() ? QString() : followOwnLinks(QDir::cleanPath(path), &reason);
    if (target.isEmpty()) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("No file was chosen") : reason;
        return false;
    }
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t privateFolderMode = 0700;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder the path leads to through the user's links: ours, and no one else may put anything in it (a sticky
// folder only keeps them from removing what is there). Our own folder is closed to others who could look in; the
// folder a link of the user's leads to is theirs to set, so it keeps its mode.
bool checkOwnFolder(const QByteArray &path, QString *error)
{
    struct stat entry {};
    struct stat status {};
    if (::lstat(path.constData(), &entry) != 0 || ::stat(path.constData(), &status) != 0) {
        setError(error, QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError()));
        return false;
    }
    // A link someone else made could be turned elsewhere at any time.
    const bool theirLink = S_ISLNK(entry.st_mode) && entry.st_uid != ::geteuid() && entry.st_uid != 0;
    if (theirLink || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        setError(error, QStringLiteral("%1 is not a folder of this user's own").arg(QFile::decodeName(path)));
        return false;
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        setError(error, QStringLiteral("%1 is open to other users").arg(QFile::decodeName(path)));
        return false;
    }
    if (!S_ISLNK(entry.st_mode) && (status.st_mode & 077) != 0 && ::chmod(path.constData(), privateFolderMode) != 0) {
        setError(error, QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError()));
        return false;
    }
    return true;
}

// Makes the folder and whichever folders above it are missing, 0700; the folders already there stay as they are.
bool makeMissingFolders(const QString &path, QString *error)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), privateFolderMode) == 0 || errno == EEXIST)
        return true;
    if (errno == ENOENT) {
        const QString parent = QFileInfo(path).path();
        if (parent == path || !makeMissingFolders(parent, error))
            return false;
        if (::mkdir(encoded.constData(), privateFolderMode) == 0 || errno == EEXIST)
            return true;
    }
    setError(error, QStringLiteral("%1: %2").arg(path, systemError()));
    return false;
}

} // namespace

bool makePrivateFolder(const QString &path, QString *error)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    return makeMissingFolders(absolute, error) && checkOwnFolder(QFile::encodeName(absolute), error);
}

QString userRuntimeFolder(QString *error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat status {};
    // The runtime folder counts only as the session made it: the user's, closed to others.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        ::lstat(QFile::encodeName(runtime).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid() && (status.st_mode & 077) == 0) {
        const QString folder = runtime + QStringLiteral("/vellumo");
        if (makePrivateFolder(folder, error))
            return folder;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    // Not "vellumo": that is Qt's cache folder, which Qt makes open to all under a lax umask.
    const QString folder = cache + QStringLiteral("/vellumo-runtime");
    return makePrivateFolder(folder, error) ? folder : QString();
}

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                             QStringLiteral(".XXXXXX"));
    // mkostemp makes a new file, 0600, and fails rather than open anything already there.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("%1: %2").arg(path, systemError()));
        return false;
    }
    int failure = 0;
    for (qsizetype done = 0; done < bytes.size() && !failure;) {
        const ssize_t count = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (count > 0)
            done += count;
        else if (count == 0)
            failure = ENOSPC;
        else if (errno != EINTR)
            failure = errno;
    }
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    // A rename replaces a link in the file's place instead of writing where it points.
    if (!failure && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure) {
        setError(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(failure))));
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace platform

#include "PrivateFiles.h"

#include "PrivateGroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t privateFolderMode = 0700;
// As many links as the kernel follows in one path.
constexpr int maxLinks = 40;

QString systemError(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool fail(FolderFailure *failure, const QString &reason, bool refused = false)
{
    if (failure)
        *failure = {reason, refused};
    return false;
}

bool refuse(FolderFailure *failure, const QString &reason)
{
    return fail(failure, reason, true);
}

QString shellQuoted(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./@%+=:,-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// Someone besides the user could add, remove or rename what is in the folder.
bool othersMayWrite(const struct stat &status)
{
    if (status.st_mode & S_IWOTH)
        return true;
    return (status.st_mode & S_IWGRP) && !isUsersPrivateGroup(status.st_gid, ::geteuid());
}

bool isTheUsersOrRoots(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

QString openToOthers(const QString &folder)
{
    return QStringLiteral("%1 is open to other users' writing; close it with: chmod go-w %2")
        .arg(folder, shellQuoted(folder));
}

enum class Walk { Make, Look };

// Follows the path a part at a time, as the kernel does, through the links: each must be the user's or root's, each
// folder on the way too, and closed to others' writing (or sticky, so that they cannot move ours), or someone else
// could turn the way elsewhere. Missing folders are made 0700 when asked to. The folder reached must be the user's
// and closed to others' writing; the programs' own (not a link) is closed to others altogether.
bool walkToPrivateFolder(const QString &absolute, Walk walk, FolderFailure *failure)
{
    const uid_t user = ::geteuid();
    QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString reached; // empty: the root
    int links = 0;
    bool linked = false;
    while (!parts.isEmpty()) {
        const QString name = parts.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            reached.truncate(std::max<qsizetype>(0, reached.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QString path = reached + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(path);
        struct stat entry {};
        if (::lstat(encoded.constData(), &entry) != 0) {
            if (errno == ENOENT && walk == Walk::Make &&
                (::mkdir(encoded.constData(), privateFolderMode) == 0 || errno == EEXIST)) {
                parts.prepend(name);
                continue;
            }
            return fail(failure, QStringLiteral("%1: %2").arg(path, systemError()));
        }
        if (S_ISLNK(entry.st_mode)) {
            // A link someone else made could be turned elsewhere at any time.
            if (!isTheUsersOrRoots(entry.st_uid))
                return refuse(failure, QStringLiteral("%1 is a link another user made").arg(path));
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
            if (length <= 0 || length >= target.size() || ++links > maxLinks)
                return fail(failure, QStringLiteral("%1: %2").arg(path, systemError(length <= 0 ? errno : ELOOP)));
            target.truncate(length);
            if (parts.isEmpty())
                linked = true;
            if (target.startsWith('/'))
                reached.clear();
            parts = QFile::decodeName(target).split(QLatin1Char('/'), Qt::SkipEmptyParts) + parts;
            continue;
        }
        if (!parts.isEmpty()) {
            if (!isTheUsersOrRoots(entry.st_uid))
                return refuse(failure, QStringLiteral("%1 belongs to another user").arg(path));
            if (!(entry.st_mode & S_ISVTX) && othersMayWrite(entry))
                return refuse(failure, openToOthers(path));
        }
        reached = path;
    }

    const QString folder = reached.isEmpty() ? QStringLiteral("/") : reached;
    const QString named = folder == absolute ? folder : QStringLiteral("%1 (where %2 leads)").arg(folder, absolute);
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat status {};
    if (::lstat(encoded.constData(), &status) != 0)
        return fail(failure, QStringLiteral("%1: %2").arg(named, systemError()));
    if (status.st_uid != user)
        return refuse(failure, QStringLiteral("%1 belongs to another user").arg(named));
    if (!S_ISDIR(status.st_mode))
        return fail(failure, QStringLiteral("%1 is not a folder").arg(named));
    // A sticky folder only keeps others from removing what is there, not from putting files where ours would go.
    if (othersMayWrite(status))
        return refuse(failure, openToOthers(folder) +
                                   (folder == absolute ? QString() : QStringLiteral(" (%1 leads there)").arg(absolute)));
    // The folder a link of the user's leads to is theirs to set, so it keeps its mode.
    if (walk == Walk::Make && !linked && (status.st_mode & 077) != 0 &&
        ::chmod(encoded.constData(), privateFolderMode) != 0)
        return fail(failure, QStringLiteral("%1: %2").arg(named, systemError()));
    return true;
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

bool makePrivateFolder(const QString &path, FolderFailure *failure)
{
    return walkToPrivateFolder(absoluteClean(path), Walk::Make, failure);
}

bool makePrivateFolder(const QString &path, QString *error)
{
    FolderFailure failure;
    if (makePrivateFolder(path, &failure))
        return true;
    setError(error, failure.reason);
    return false;
}

bool isPrivateFolder(const QString &path)
{
    return walkToPrivateFolder(absoluteClean(path), Walk::Look, nullptr);
}

QString userRuntimeFolder(QString *error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat status {};
    // The runtime folder counts only as the session made it: the user's, closed to others.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) &&
        ::stat(QFile::encodeName(runtime).constData(), &status) == 0 && (status.st_mode & 077) == 0) {
        const QString folder = runtime + QStringLiteral("/vellumo");
        if (makePrivateFolder(folder, error))
            return folder;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    // Not "vellumo": that is Qt's cache folder, which Qt makes open to all under a lax umask.
    const QString folder = cache + QStringLiteral("/vellumo-runtime");
    FolderFailure failure;
    if (makePrivateFolder(folder, &failure))
        return folder;
    // Qt may have made the cache folder itself open to all, where another user can then take the name first.
    const QString temporary = QDir::tempPath() + QStringLiteral("/vellumo-runtime-%1").arg(::geteuid());
    if (failure.refused && makePrivateFolder(temporary, &failure))
        return temporary;
    setError(error, failure.reason);
    return QString();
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

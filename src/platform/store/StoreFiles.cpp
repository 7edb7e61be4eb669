/*
 * Moves a store file and its -wal and -shm companions aside to a backup path, removes companions
 * left without a store, and holds a process-wide fault hook. moveAside hard-links every file to
 * its backup name before unlinking any original, so a failure in the first phase only has to
 * remove the new links. faultPoint runs the hook, if one is set, before each file step, so tests
 * can stop the work at any of them.
 */
#include "StoreFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace platform::store {
namespace {

std::mutex faultHookMutex;
std::function<void()> &faultHook()
{
    static std::function<void()> hook;
    return hook;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The empty suffix comes first, so the store file itself is linked and unlinked before its
// companions.
const QStringList StoreFiles::suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

std::optional<QString> StoreFiles::moveAside(const QString &storePath, const QString &backupPath)
{
    QStringList linked;
    auto undo = [&] {
        for (const QString &path : std::as_const(linked))
            ::unlink(QFile::encodeName(path).constData());
    };
    for (const QString &suffix : suffixes) {
        const QByteArray from = QFile::encodeName(storePath + suffix);
        const QByteArray to = QFile::encodeName(backupPath + suffix);
        faultPoint();
        // A hard link gives the backup name without copying and leaves the original in place until
        // the second loop.
        if (::link(from.constData(), to.constData()) == 0) {
            linked << backupPath + suffix;
            continue;
        }
        // ENOENT can also mean the backup's folder is missing, so only a missing source counts as
        // an absent companion.
        if (errno == ENOENT && !QFile::exists(storePath + suffix))
            continue; // no such companion (or no store at all)
        const QString reason = QStringLiteral("%1: %2").arg(backupPath + suffix, systemError());
        undo();
        return reason;
    }
    for (const QString &suffix : suffixes) {
        faultPoint();
        // A file that is already gone counts as removed.
        if (::unlink(QFile::encodeName(storePath + suffix).constData()) == 0 || errno == ENOENT)
            continue;
        const QString reason = QStringLiteral("%1: %2").arg(storePath + suffix, systemError());
        if (suffix.isEmpty())
            undo(); // nothing went: the store stays as it was
        // Otherwise the store file went and the companions left are orphans that the next opening removes.
        return reason;
    }
    return std::nullopt;
}

bool StoreFiles::hasOrphanedCompanions(const QString &storePath)
{
    // While the store file exists, its companions belong to it and are not orphans.
    if (QFile::exists(storePath))
        return false;
    for (const QString &suffix : suffixes)
        if (!suffix.isEmpty() && QFile::exists(storePath + suffix))
            return true;
    return false;
}

void StoreFiles::removeOrphanedCompanions(const QString &storePath)
{
    if (!hasOrphanedCompanions(storePath))
        return;
    for (const QString &suffix : suffixes) {
        if (suffix.isEmpty())
            continue;
        faultPoint();
        QFile::remove(storePath + suffix);
    }
}

void StoreFiles::setFaultHook(std::function<void()> hook)
{
    std::lock_guard lock(faultHookMutex);
    faultHook() = std::move(hook);
}

bool StoreFiles::hasFaultHook()
{
    std::lock_guard lock(faultHookMutex);
    return bool(faultHook());
}

void StoreFiles::faultPoint()
{
    // The hook is copied under the lock and called outside it, so it can call setFaultHook without
    // deadlocking on the non-recursive mutex.
    std::function<void()> hook;
    {
        std::lock_guard lock(faultHookMutex);
        hook = faultHook();
    }
    if (hook)
        hook();
}

} // namespace platform::store

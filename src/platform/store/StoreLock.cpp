/*
 * Takes the store's advisory lock with flock on a separate lock file. openLockFile creates or
 * opens that file, and tryLock makes one non-blocking attempt. shared polls that attempt until it
 * succeeds or the wait bound passes, while exclusiveIfFree tries only once. Each StoreLock owns
 * its descriptor, and closing it in the destructor releases the lock.
 */
#include "StoreLock.h"

#include "StoreError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::store {
namespace {

// As long as SQLite waits for a busy store; a reset holds the lock for a few file renames only.
constexpr int sharedWaitMilliseconds = 10000;
// This is the poll interval for shared. With the 10000 ms bound, it makes about a thousand failed
// attempts before giving up as busy.
constexpr int retryMilliseconds = 10;

int openLockFile(const QString &storePath)
{
    const QByteArray path = QFile::encodeName(StoreLock::lockPath(storePath));
    // O_NOFOLLOW refuses a symbolic link at the lock path. O_CLOEXEC keeps the descriptor out of
    // programs started with exec. The 0600 mode applies only when the file is created.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // errno is saved before the message is built, since the string calls may change it. A full
        // disk or quota becomes diskFull, and any other error becomes machine.
        const int error = errno;
        throw StoreError(QStringLiteral("The store's lock file could not be opened: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(error))),
                         error == ENOSPC || error == EDQUOT ? StoreError::Cause::diskFull : StoreError::Cause::machine);
    }
    return fd;
}

bool tryLock(int fd, int operation)
{
    // An interrupted call is retried, a lock held elsewhere returns false, and any other flock
    // error throws.
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        throw StoreError(QStringLiteral("The store could not be locked: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))),
                         StoreError::Cause::machine);
    }
    return true;
}

} // namespace

std::unique_ptr<StoreLock> StoreLock::shared(const QString &storePath)
{
    const int fd = openLockFile(storePath);
    try {
        for (int waited = 0; !tryLock(fd, LOCK_SH); waited += retryMilliseconds) {
            if (waited >= sharedWaitMilliseconds)
                throw StoreError(QStringLiteral("Another program kept the store locked"), StoreError::Cause::busy);
            std::this_thread::sleep_for(std::chrono::milliseconds(retryMilliseconds));
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    return std::unique_ptr<StoreLock>(new StoreLock(fd));
}

std::unique_ptr<StoreLock> StoreLock::exclusiveIfFree(const QString &storePath)
{
    const int fd = openLockFile(storePath);
    try {
        if (tryLock(fd, LOCK_EX))
            return std::unique_ptr<StoreLock>(new StoreLock(fd));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return nullptr;
}

StoreLock::~StoreLock()
{
    ::close(m_fd);
}

} // namespace platform::store

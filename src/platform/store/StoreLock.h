#pragma once

#include <QString>

#include <memory>

namespace platform::store {

// An advisory lock on a file beside the store file ("<store>.lock") that tells our programs whether another one has
// the store open: every container of a store file holds it shared for its whole life, and only a holder of the
// exclusive lock may move the store's files. The lock goes with the process, however it ends.
class StoreLock {
public:
    // Shared; waits a bounded time while another program holds it exclusively. Throws StoreError when it cannot.
    static std::unique_ptr<StoreLock> shared(const QString &storePath);
    // Exclusive, only when no other holder (in any program, this one included) has the store; none otherwise.
    static std::unique_ptr<StoreLock> exclusiveIfFree(const QString &storePath);

    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    static QString lockPath(const QString &storePath) { return storePath + QStringLiteral(".lock"); }

private:
    explicit StoreLock(int fd)
        : m_fd(fd)
    {
    }
    int m_fd;
};

} // namespace platform::store

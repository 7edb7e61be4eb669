/*
 * Installs, as SQLite's default, a file system that wraps the system's own, lets a set number of
 * reads through and then fails every later read, counting the failures. The constructor copies the
 * system's file system, swaps in its own open and registers the copy; each opened file keeps the
 * system's file right behind the wrapper, and the destructor makes the system's file system the
 * default again.
 */
#include "FailingDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<int> readsLeft{0};
std::atomic<int> failures{0};
sqlite3_vfs *disk = nullptr; // the system's own, beneath

struct File {
    sqlite3_file base;
    sqlite3_file *real; // follows this struct in the same allocation
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

int read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    // fetch_sub returns the count before the decrement: with goodReads 2 the first two reads see 2
    // and 1 and pass, the third sees 0 and fails, and the count keeps falling, so every later read
    // fails too.
    if (readsLeft.fetch_sub(1) <= 0) {
        ++failures;
        errno = EIO;
        // What the system's file system answers when pread fails with EIO.
        return SQLITE_IOERR_CORRUPTFS;
    }
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

// Everything but reading goes to the system's file; no memory mapping, so every read passes through read().
const sqlite3_io_methods methods = {
    2,
    [](sqlite3_file *file) {
        // The inner methods are checked because the inner file may never have been opened.
        const int rc = real(file)->pMethods ? real(file)->pMethods->xClose(real(file)) : SQLITE_OK;
        return rc;
    },
    read,
    [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); },
    [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file *f, int op, void *arg) {
        if (op == SQLITE_FCNTL_MMAP_SIZE)
            return SQLITE_NOTFOUND;
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    },
    [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file *f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
    nullptr,
    nullptr,
};

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *wrapper = reinterpret_cast<File *>(file);
    wrapper->real = reinterpret_cast<sqlite3_file *>(wrapper + 1);
    // Zeroing leaves the inner pMethods null when the system's open fails before setting it, which
    // decides the methods chosen below.
    std::memset(wrapper->real, 0, size_t(disk->szOsFile));
    const int rc = disk->xOpen(disk, name, wrapper->real, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed opening.
    file->pMethods = wrapper->real->pMethods ? &methods : nullptr;
    return rc;
}

sqlite3_vfs failing;

} // namespace

FailingDisk::FailingDisk(int goodReads)
{
    readsLeft = goodReads;
    failures = 0;
    disk = sqlite3_vfs_find(nullptr);
    failing = *disk;
    // Each file needs room for the wrapper and the system's file behind it.
    failing.szOsFile = int(sizeof(File)) + disk->szOsFile;
    failing.zName = "failing-disk";
    failing.pNext = nullptr;
    failing.xOpen = open;
    // The 1 makes it the default, so connections opened without a file system name use it.
    sqlite3_vfs_register(&failing, 1);
}

FailingDisk::~FailingDisk()
{
    sqlite3_vfs_unregister(&failing);
    // Registering the system's file system again with 1 restores it as the default.
    sqlite3_vfs_register(disk, 1);
}

int FailingDisk::failedReads() const
{
    return failures;
}

#pragma once

// While alive, SQLite reads every file through a disk that answers a number of reads and then fails each further one
// with EIO, as a disk going bad does. It is SQLite's default file system meanwhile, so the store opens on it as the
// programs open it.
class FailingDisk {
public:
    explicit FailingDisk(int goodReads);
    ~FailingDisk();
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

    // Reads that failed so far.
    int failedReads() const;
};

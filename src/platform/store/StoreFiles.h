#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::store {

// The store file and its SQLite companions, which only ever move together. Every operation here expects the
// caller to hold the store's exclusive lock (StoreLock).
class StoreFiles {
public:
    static const QStringList suffixes; // "", "-wal", "-shm"

    // Gives every file of the store the backup name (a hard link: no copy, no free space needed) and only when all
    // of them have it removes the store's names, the store file first. Nothing is removed unless the backup is
    // complete; when it cannot be, the links made are undone and the reason is returned.
    static std::optional<QString> moveAside(const QString &storePath, const QString &backupPath);

    // A move cut short after the store file went leaves its companions behind; they are already in the backup, and
    // beside a new store file they would be read as its own.
    static void removeOrphanedCompanions(const QString &storePath);
    static bool hasOrphanedCompanions(const QString &storePath);

    // Tests that kill a program at chosen moments call this before every file step and every few SQLite steps.
    static void setFaultHook(std::function<void()> hook);
    static void faultPoint();
    static bool hasFaultHook();
};

} // namespace platform::store

#pragma once

#include <QString>

#include <sqlite3.h>

namespace testing_support {

// Another program in the middle of a save: it holds the store's write lock until released or gone.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString &storePath)
    {
        sqlite3_open(storePath.toUtf8().constData(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldWriteLock() { release(); }
    HeldWriteLock(const HeldWriteLock &) = delete;
    HeldWriteLock &operator=(const HeldWriteLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

} // namespace testing_support

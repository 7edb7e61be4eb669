#pragma once

#include "Schema.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

// One prepared statement; errors throw StoreError with SQLite's message.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds a field value (1-based index); an invalid QVariant binds NULL.
    void bind(int index, const QVariant &value, AttributeType type);
    void bindInt64(int index, qint64 value);
    void bindText(int index, const QString &value);
    // True while there is a row to read; false when done.
    bool step();
    void reset();

    QVariant value(int column, AttributeType type) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// One connection to a store file (or an in-memory store). Every context of a container shares it; each operation
// holds the lock for its whole transaction, so contexts on other threads take turns.
class SQLiteConnection {
public:
    // How long a write waits for another program's save, unless told otherwise.
    static constexpr std::chrono::milliseconds busyTimeout{10000};

    // Opens (and creates) the file in WAL mode with a busy timeout; an empty path is a private in-memory store.
    static std::shared_ptr<SQLiteConnection> open(const QString &path);
    ~SQLiteConnection();

    sqlite3 *handle() const { return m_db; }
    std::recursive_mutex &mutex() { return m_mutex; }
    void execute(const QString &sql);
    bool inTransaction() const { return m_depth > 0; }
    QString path() const { return m_path; }

    // Nested transactions: the outermost one is BEGIN IMMEDIATE (the write lock, waiting for it up to `wait`: past
    // that, or at once with no wait, a store another program is writing fails as busy), inner ones are savepoints.
    void begin(std::chrono::milliseconds wait = busyTimeout);
    void commit();
    void rollback();

    // Kept for as long as the connection is open (the store's shared lock).
    void keep(std::shared_ptr<void> companion) { m_companion = std::move(companion); }

    // Tests stop a writer here, inside the outermost transaction just before it commits.
    static void setBeforeCommitHook(std::function<void()> hook);

private:
    SQLiteConnection() = default;
    sqlite3 *m_db = nullptr;
    QString m_path;
    std::recursive_mutex m_mutex;
    int m_depth = 0;
    std::shared_ptr<void> m_companion;
};

// Holds the connection's lock and a transaction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(SQLiteConnection &connection,
                         std::chrono::milliseconds wait = SQLiteConnection::busyTimeout);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    std::lock_guard<std::recursive_mutex> m_lock;
    SQLiteConnection &m_connection;
    bool m_done = false;
};

QString quotedName(const QString &name);

} // namespace platform::store

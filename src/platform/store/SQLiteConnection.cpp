/*
 * Wraps SQLite for the store. Statement prepares, binds and reads one statement and converts field
 * values by AttributeType. SQLiteConnection opens the file, runs SQL and nests transactions. Every
 * SQLite failure becomes a StoreError whose cause comes from causeOf, which separates busy,
 * full-disk and machine trouble from damage to the store itself. Transaction locks the
 * connection's recursive mutex, calls begin, and rolls back from its destructor unless commit ran,
 * so one thread keeps the connection for the whole transaction. A process-wide hook, set under its
 * own mutex, runs just before each outermost COMMIT.
 */
#include "SQLiteConnection.h"

#include "StoreError.h"
#include "StoreFiles.h"

#include <QDateTime>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace platform::store {
namespace {

// Converted once, so restoring the default after a shorter wait needs no arithmetic.
const int busyTimeoutMilliseconds = int(SQLiteConnection::busyTimeout.count());

std::mutex commitHookMutex;
std::function<void()> &beforeCommitHook()
{
    // A function-local static, so the hook exists before any connection or test sets it.
    static std::function<void()> hook;
    return hook;
}

StoreError::Cause causeOf(sqlite3 *db)
{
    // The low eight bits of an extended code are its primary code; for example, every I/O error
    // variant maps to SQLITE_IOERR.
    switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError::Cause::busy;
    case SQLITE_FULL:
        return StoreError::Cause::diskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // Growing the shared-memory file or creating a companion fails with the system's error, not SQLITE_FULL.
        switch (sqlite3_system_errno(db)) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return StoreError::Cause::diskFull;
        }
        return StoreError::Cause::machine;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
        return StoreError::Cause::machine;
    }
    // Any code not listed, such as SQLITE_CORRUPT or SQLITE_NOTADB, counts as the store's own
    // fault.
    return StoreError::Cause::store;
}

StoreError errorOf(sqlite3 *db, const QString &message)
{
    return StoreError(message, causeOf(db));
}

[[noreturn]] void fail(sqlite3 *db)
{
    throw errorOf(db, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

QString quotedName(const QString &name)
{
    // Example: a"b becomes "a""b", so any name can serve as an SQL identifier.
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Statement::Statement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        fail(db);
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void Statement::bind(int index, const QVariant &value, AttributeType type)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (type) {
        case AttributeType::string: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because text is freed
            // when this block ends.
            rc = sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case AttributeType::real:
            rc = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case AttributeType::date:
            // Seconds since 1970, to the millisecond a QDateTime holds.
            rc = sqlite3_bind_double(m_statement, index, double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
            break;
        case AttributeType::uuid: {
            const QByteArray bytes = value.toUuid().toRfc4122();
            rc = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(m_db);
}

void Statement::bindInt64(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        fail(m_db);
}

void Statement::bindText(int index, const QString &value)
{
    const QByteArray text = value.toUtf8();
    if (sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message belongs to the failed step; read it before reset clears it.
    const StoreError error = errorOf(m_db, QString::fromUtf8(sqlite3_errmsg(m_db)));
    // The reset leaves the statement ready to step again once the error is handled.
    sqlite3_reset(m_statement);
    throw error;
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    // Clearing the bindings makes any parameter left unbound on the next run NULL rather than its
    // previous value.
    sqlite3_clear_bindings(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QVariant Statement::value(int column, AttributeType type) const
{
    if (isNull(column))
        return {};
    switch (type) {
    case AttributeType::string:
        return text(column);
    case AttributeType::real:
        return sqlite3_column_double(m_statement, column);
    case AttributeType::date:
        // Rounding instead of truncating undoes the division in bind, so 90.5 seconds comes back
        // as 90500 ms even when the stored double is slightly below.
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(sqlite3_column_double(m_statement, column) * 1000.0)),
                                              Qt::UTC);
    case AttributeType::uuid: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        // The byte count is read after the blob pointer so that the length matches that pointer.
        const QByteArray bytes(data, sqlite3_column_bytes(m_statement, column));
        return QUuid::fromRfc4122(bytes);
    }
    }
    return {};
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The same order applies here: text first, so the byte count is that of the UTF-8 form.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

std::shared_ptr<SQLiteConnection> SQLiteConnection::open(const QString &path)
{
    std::shared_ptr<SQLiteConnection> connection(new SQLiteConnection);
    connection->m_path = path;
    // An empty path opens a private in-memory database, which also skips the file creation and the
    // WAL set-up below.
    const QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    // FULLMUTEX serialises calls into the handle that come from different threads.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite makes a new store 0644 and gives its log and index the store's mode: made here first, all are 0600.
    if (!path.isEmpty()) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    if (sqlite3_open_v2(name.constData(), &connection->m_db, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 leaves the handle null only when it could not allocate one.
        if (!connection->m_db)
            throw StoreError(QStringLiteral("out of memory"), StoreError::Cause::machine);
        throw errorOf(connection->m_db, QString::fromUtf8(sqlite3_errmsg(connection->m_db)));
    }
    // With extended codes off, causeOf still masks whatever extended code it reads down to the
    // primary one.
    sqlite3_extended_result_codes(connection->m_db, 0);
    // The fault-injection tests stop the program between SQLite's steps too.
    if (StoreFiles::hasFaultHook())
        sqlite3_progress_handler(
            connection->m_db, 64,
            [](void *) {
                StoreFiles::faultPoint();
                return 0;
            },
            nullptr);
    sqlite3_busy_timeout(connection->m_db, busyTimeoutMilliseconds);
    if (!path.isEmpty()) {
        // Readers and one writer at a time across programs; a crash mid-save leaves the last commit.
        Statement mode(connection->m_db, QStringLiteral("PRAGMA journal_mode=WAL"));
        if (mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw StoreError(QStringLiteral("The store could not be switched to write-ahead logging"),
                             StoreError::Cause::machine);
        // Syncs less often than the default FULL; with write-ahead logging, the file stays
        // consistent after a crash.
        connection->execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    return connection;
}

SQLiteConnection::~SQLiteConnection()
{
    // close_v2 defers the actual close until the last statement on the handle is finalized.
    sqlite3_close_v2(m_db);
}

void SQLiteConnection::execute(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const StoreError failure = errorOf(m_db, QString::fromUtf8(error ? error : sqlite3_errmsg(m_db)));
        sqlite3_free(error);
        throw failure;
    }
}

void SQLiteConnection::begin(std::chrono::milliseconds wait)
{
    if (m_depth > 0) {
        // At depth d this opens savepoint level d. Example: an outer begin moves the depth from 0
        // to 1; a nested begin opens level1 and moves it to 2.
        execute(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    } else if (wait == busyTimeout) {
        // The default wait is already the handle's timeout, so nothing needs changing.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // Once the write lock is ours nothing in the transaction waits for another program (write-ahead logging).
        sqlite3_busy_timeout(m_db, int(std::clamp(wait, std::chrono::milliseconds(0), busyTimeout).count()));
        try {
            execute(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            // The default timeout is restored on both paths, so later statements wait the usual
            // time.
            sqlite3_busy_timeout(m_db, busyTimeoutMilliseconds);
            throw;
        }
        sqlite3_busy_timeout(m_db, busyTimeoutMilliseconds);
    }
    ++m_depth;
}

void SQLiteConnection::commit()
{
    if (m_depth == 1) {
        std::function<void()> hook;
        {
            std::lock_guard lock(commitHookMutex);
            // The hook is copied under the lock and run outside it, so it may itself call
            // setBeforeCommitHook without deadlocking.
            hook = beforeCommitHook();
        }
        if (hook)
            hook();
        execute(QStringLiteral("COMMIT"));
    } else {
        // At depth 2 this releases level1, the savepoint opened when the depth was 1.
        execute(QStringLiteral("RELEASE level%1").arg(m_depth - 1));
    }
    --m_depth;
}

void SQLiteConnection::rollback()
{
    // Decrementing first makes the depth match the name begin gave the savepoint, and the count
    // drops even if the SQL below fails.
    --m_depth;
    try {
        if (m_depth == 0) {
            execute(QStringLiteral("ROLLBACK"));
        } else {
            execute(QStringLiteral("ROLLBACK TO level%1").arg(m_depth));
            // ROLLBACK TO leaves the savepoint open, so it is released as well.
            execute(QStringLiteral("RELEASE level%1").arg(m_depth));
        }
    } catch (const StoreError &) {
        // SQLite may have ended the transaction itself after the error that brought us here.
    }
}

void SQLiteConnection::setBeforeCommitHook(std::function<void()> hook)
{
    std::lock_guard lock(commitHookMutex);
    beforeCommitHook() = std::move(hook);
}

Transaction::Transaction(SQLiteConnection &connection, std::chrono::milliseconds wait)
    : m_lock(connection.mutex())
    , m_connection(connection)
{
    m_connection.begin(wait);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollback();
}

void Transaction::commit()
{
    // Set first, so the destructor does not roll back a second time after the catch below has done
    // so.
    m_done = true;
    try {
        m_connection.commit();
    } catch (...) {
        // A failed COMMIT or RELEASE leaves the depth unchanged; this rollback undoes that level
        // and lowers the depth.
        m_connection.rollback();
        throw;
    }
}

} // namespace platform::store

#pragma once

#include "platform/runtime/ManualClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace testing_support {

// How the main queue runs for a test: on a manual clock that the test advances, or on Qt's event loop as in the
// programs, where what the store deleted is freed when the turn ends.
enum class MainQueueRuns { ManualClock, EventLoop };

// Runs Qt's event loop until the condition holds. False when it still does not after the bound, which only ends a
// broken run.
bool runEventLoopUntil(const std::function<bool()> &condition, int boundMs = 60000);

// A window of the programs on its way out, writing what is pending, as others see it: the single-instance lock in
// the runtime folder held, no socket. Closing the descriptor ends it; -1 when the lock could not be taken.
int holdEndingInstance(const QString &runtimeFolder);

// A file's whole text as UTF-8; empty when it cannot be read (yet).
QString readTextFile(const QString &path);

// Qt Quick holds touch moves back until the next frame and merges them; a hand's moves come frames apart, so each is
// delivered as it comes. Takes effect when called before the process's first touch.
void deliverEveryTouchMove();

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

// While alive, no file of the process may grow beyond the given size: the write that would fails as on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A program of the build run as on a console: nothing in its environment names a display or a Qt platform.
struct ConsoleRun {
    int exitCode = -1; // -1: it crashed or did not end
    QString standardOutput;
    QString standardError;
};
ConsoleRun runOnConsole(const QString &program, const QStringList &arguments);

// A private home for one test: app-group container, config, data, cache and runtime folders in a temporary folder,
// the standard defaults pointed there, console lines captured, and the manual clock installed (or the event loop
// left in place).
class Sandbox {
public:
    explicit Sandbox(MainQueueRuns runs = MainQueueRuns::ManualClock);
    ~Sandbox();

    QString path() const { return m_dir.path(); }
    QString appGroup() const { return m_dir.path() + QStringLiteral("/group"); }
    // $XDG_RUNTIME_DIR, made as a session makes it (0700); passing files go in its folder "vellumo".
    QString runtimeFolder() const { return m_dir.path() + QStringLiteral("/run"); }
    QStringList consoleLines() const { return *m_lines; }
    // Only with the manual clock.
    platform::ManualClock &clock() { return *m_clock; }
    QDateTime now() const;
    // The program's next turn: what the main queue holds now runs (on the event loop also what that queues for the
    // next turn), and the turn ends.
    void turn();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_group;
    std::unique_ptr<ScopedEnv> m_config;
    std::unique_ptr<ScopedEnv> m_data;
    std::unique_ptr<ScopedEnv> m_cache;
    std::unique_ptr<ScopedEnv> m_runtime;
    std::shared_ptr<QStringList> m_lines;
    std::shared_ptr<platform::ManualClock> m_clock;
};

} // namespace testing_support

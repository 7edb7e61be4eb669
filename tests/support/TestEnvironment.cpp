/*
 * Gives each test an isolated process environment and ways to drive the program's main queue.
 * Sandbox points the app-group and XDG folders into its temporary folder through ScopedEnv
 * objects, reroutes console lines and user defaults, and may install the manual clock. Its
 * destructor undoes the clock, sink and defaults first; the members then restore the variables in
 * reverse order, before the folder is removed. runEventLoopUntil waits on Qt's loop, and
 * Sandbox::turn uses it when no manual clock is installed.
 */
#include "TestEnvironment.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/WallClock.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

int holdEndingInstance(const QString &runtimeFolder)
{
    const QString folder = runtimeFolder + QStringLiteral("/vellumo");
    // The folder is set to 0700 even when it already existed.
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return -1;
    // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
    const int fd =
        ::open(QFile::encodeName(folder + QStringLiteral("/instance.lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock blocks until no one else holds the lock. If open failed, the -1 falls through
    // unchanged.
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ScopedEnv::ScopedEnv(const char *name, const QString &value)
    : m_name(name)
{
    // An unset variable leaves m_old empty, so the destructor unsets it rather than setting it to
    // an empty value.
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    qputenv(name, value.toUtf8());
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        qputenv(m_name.constData(), *m_old);
    else
        qunsetenv(m_name.constData());
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void deliverEveryTouchMove()
{
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
}

bool runEventLoopUntil(const std::function<bool()> &condition, int boundMs)
{
    // A condition that already holds returns at once, without running a loop.
    if (condition())
        return true;
    QEventLoop loop;
    const auto check = [&] {
        if (condition())
            loop.quit();
    };
    // Checked whenever the loop has nothing left to do, and now and then while it is busy.
    QMetaObject::Connection idle =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    // A poll every 10 ms catches a condition that changes while the loop never goes idle.
    poll.start(10);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(boundMs);
    // A quit that an earlier program object asked for (a finished request) ends the loop early: it goes on.
    while (bound.isActive() && !condition())
        loop.exec();
    QObject::disconnect(idle);
    // Checked once more, so a condition that came true just as the bound ran out still counts.
    return condition();
}

ConsoleRun runOnConsole(const QString &program, const QStringList &arguments)
{
    // The environment holds only HOME, set to a temporary folder that is removed when the function
    // returns.
    QTemporaryDir home;
    QProcessEnvironment console;
    console.insert(QStringLiteral("HOME"), home.path());
    QProcess process;
    process.setProcessEnvironment(console);
    process.start(QStringLiteral(VELLUMO_BIN_DIR "/") + program, arguments);
    // The bound only ends a broken run.
    if (!process.waitForFinished(60000)) {
        // After 60 seconds the child is killed and reaped; it then reports -1.
        process.kill();
        process.waitForFinished();
    }
    ConsoleRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

FullDisk::FullDisk(rlim_t bytes)
{
    // Only the soft limit changes. Ignoring SIGXFSZ means a write past the limit fails with EFBIG
    // instead of the signal killing the process. With 0 bytes, any growth of a file fails.
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

Sandbox::Sandbox(MainQueueRuns runs)
    : m_lines(std::make_shared<QStringList>())
{
    // path() is usable here because m_dir, declared first, is built before the body runs.
    m_group = std::make_unique<ScopedEnv>("VELLUMO_APP_GROUP_DIR", appGroup());
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", path() + QStringLiteral("/config"));
    m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", path() + QStringLiteral("/data"));
    m_cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", path() + QStringLiteral("/cache"));
    QDir().mkdir(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtimeFolder());
    platform::UserDefaults::resetStandard(path() + QStringLiteral("/config/vellumo/standard.plist"));
    // The sink holds its own share of the list rather than a pointer to the Sandbox.
    auto lines = m_lines;
    platform::setConsoleSink([lines](const QString &line) { lines->append(line); });
    if (runs == MainQueueRuns::ManualClock)
        m_clock = platform::ManualClock::install();
}

Sandbox::~Sandbox()
{
    if (m_clock)
        m_clock->uninstall();
    // Cleared before the members restore the environment and remove the temporary folder.
    platform::setConsoleSink({});
    platform::UserDefaults::resetStandard();
}

QDateTime Sandbox::now() const
{
    return m_clock ? m_clock->now() : platform::WallClock::now();
}

void Sandbox::turn()
{
    if (m_clock) {
        m_clock->runPending();
        return;
    }
    // Work queued after what is queued now, and once more after what that queued: the turns in between have ended.
    auto ended = std::make_shared<bool>(false);
    // The outer task runs after everything queued now, and queues the inner task behind whatever
    // that work queued. So ended becomes true only once both turns are over.
    platform::MainQueue::async([ended] { platform::MainQueue::async([ended] { *ended = true; }); });
    // A timeout adds a failure but lets the test go on.
    if (!runEventLoopUntil([ended] { return *ended; }))
        ADD_FAILURE() << "The main queue did not end its turn";
}

} // namespace testing_support

/*
 * Drives the window program end to end as separate processes inside a sandbox. The tests check
 * that a second start hands its URL to the running window over a local socket, and how the window
 * quits on a signal or a lost display. They also check how each program fails when its store or
 * display cannot be used. Most tests build an environment that points the app group, the XDG
 * folders and a log file into the sandbox. The window appends each URL it carries out, plus marker
 * lines such as "window drawn" or "detail history", to that log, and the tests poll the log with
 * runEventLoopUntil. Tests that need a real display start their own Xvfb and press keys with
 * xdotool, and skip when those tools are absent.
 */
#include "support/HelperProgram.h"
#include "support/OwnXServer.h"
#include "support/TestEnvironment.h"

#include "platform/runtime/ApplicationModel.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/ui/Pasteboard.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/socket.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace records;
using testing_support::readTextFile;
using testing_support::runEventLoopUntil;

namespace {

// Path of the window program in the build's binary folder, shared by the helpers below.
const QString vellumoProgram = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

// The window's programs in the sandbox, offscreen, with the trail of URLs they carry out in the log.
QProcessEnvironment windowEnvironment(const testing_support::Sandbox &sandbox, const QString &log)
{
    // Starts from the real environment so PATH and the like survive, then points the app group and
    // the XDG config, data, cache and runtime folders into the sandbox.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    env.insert("XDG_CACHE_HOME", sandbox.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", sandbox.runtimeFolder());
    // With no instance name, the program uses its default socket, which later tests expect at
    // runtimeFolder()/vellumo/instance.
    env.remove("VELLUMO_INSTANCE_NAME");
    env.insert("VELLUMO_URL_LOG", log);
    return env;
}

int timesCarriedOut(const QString &log, const QString &url)
{
    // Counts whole log lines equal to the URL. A URL carried out twice counts 2, and a longer URL
    // that only shares its prefix counts 0.
    return int(readTextFile(log).split('\n').count(url));
}

// The window, started with a URL of its own and running once it has carried that out.
void startWindow(QProcess &window, const QProcessEnvironment &env, const QString &log)
{
    window.setProcessEnvironment(env);
    // A URL of its own gives a line to wait for. Once that line is logged exactly once, the window
    // has come up and handled its first request.
    window.start(vellumoProgram, {"vellumo://scan?n=FIRST"});
    ASSERT_TRUE(window.waitForStarted());
    // The wait also ends if the process dies, so the next assertion reports its standard error
    // instead of timing out.
    ASSERT_TRUE(runEventLoopUntil([&] {
        return timesCarriedOut(log, "vellumo://scan?n=FIRST") == 1 || window.state() != QProcess::Running;
    }));
    ASSERT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
}

// Outcome of one newcomer run. exitCode stays -1 when the process crashed or had to be killed.
struct NewcomerRun {
    int exitCode = -1;
    QString standardError;
};

// A newcomer started with the arguments, to its end.
NewcomerRun runNewcomer(const QProcessEnvironment &env, const QStringList &arguments)
{
    QProcess newcomer;
    newcomer.setProcessEnvironment(env);
    newcomer.start(vellumoProgram, arguments);
    // A newcomer still running after 60 s is killed, so a hang fails the test instead of blocking
    // it. The second wait reaps the killed process.
    if (!newcomer.waitForFinished(60000))
        newcomer.kill();
    newcomer.waitForFinished();
    // A crash reports -1, because exitCode() carries no meaning after an abnormal exit.
    return {newcomer.exitStatus() == QProcess::NormalExit ? newcomer.exitCode() : -1,
            QString::fromLocal8Bit(newcomer.readAllStandardError())};
}

// The window has carried out every URL handed to it before the one handed now.
void awaitLaterURL(const QProcessEnvironment &env, const QString &log)
{
    // Relies on the window carrying out handed URLs in the order they arrive. Once LATER is
    // logged, no earlier URL can still show up in the log.
    const NewcomerRun later = runNewcomer(env, {"vellumo://scan?n=LATER"});
    ASSERT_EQ(later.exitCode, 0) << later.standardError.toStdString();
    ASSERT_TRUE(runEventLoopUntil([&] { return timesCarriedOut(log, "vellumo://scan?n=LATER") == 1; }));
}

} // namespace

TEST(VellumoProgram, ASecondInvocationHandsItsURLToTheRunningWindowAndTheFirstQuitsCleanly)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    // Only the instance name and the log are set here. A UUID-based instance name keeps this
    // window's socket apart from any other copy running on the machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_INSTANCE_NAME", "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128));
    env.insert("VELLUMO_URL_LOG", log);
    const QString program = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

    // The first start opens the window and is left running to receive the second start's URL.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"vellumo://paste"});
    ASSERT_TRUE(first.waitForStarted());
    // The first start delivers its own URL once its window is up.
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://paste"); }))
        << readTextFile(log).toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://scan?n=ABC"});
    // The second start ends with 0 once it has handed its URL over. It opens no window of its own,
    // so the first must still be running afterwards.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://scan?n=ABC"); }));
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    // SIGTERM must end the window as a normal quit with status 0, not as a death by signal.
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(VellumoProgram, APastedLinkIsStoredAndShownAndASecondStartOpensItInTheFirst)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/trail.log";
    const QString pasteboard = sandbox.path() + "/pasteboard.json";
    const QString link = QStringLiteral("https://example.org/end-to-end");
    // The pasteboard file holds a plain text and a link. The program is pointed at this file
    // through VELLUMO_PASTEBOARD_FILE.
    ASSERT_TRUE(platform::FilePasteboard::write(pasteboard, QStringLiteral("a text beside the link"),
                                                platform::URL::fromString(link)));
    const QString instance = "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_INSTANCE_NAME", instance);
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    env.insert("VELLUMO_URL_LOG", log);
    env.insert("VELLUMO_PASTEBOARD_FILE", pasteboard);
    const QString program = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Hand the running instance the paste route once it listens (its socket is in the runtime folder the sandbox
    // gives).
    const QString socket = platform::ApplicationModel::serverPath(instance);
    // Polls with a throwaway QLocalSocket until the instance accepts, waiting up to 500 ms per
    // try.
    ASSERT_TRUE(runEventLoopUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(500);
    }));
    // Hands the paste route over with the same call a second start would use, with a 30 s timeout,
    // instead of spawning a process.
    ASSERT_TRUE(platform::ApplicationModel::sendToRunningInstance(socket, {"vellumo://paste"}, 30000));

    // The entry reaches the store, and its detail sheet opens.
    QString uuid;
    ASSERT_TRUE(runEventLoopUntil([&] {
        // Opens a fresh container and context on every poll, so each check reads the store anew.
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
        platform::store::ModelContext context(container);
        // The UUID of the History row whose URL matches the link becomes the key for the
        // detail-sheet log line and for the showItemWith URL below.
        for (History *history : context.fetch<History>()) {
            if (history->url() == link)
                uuid = history->uuid();
        }
        return !uuid.isEmpty();
    }));
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("detail history " + uuid); }))
        << readTextFile(log).toStdString();

    // A second start with the entry's link reaches the first instance, whose history list opens it.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://showItemWith?id=" + uuid});
    // The second start only hands the URL over and ends with 0, while the first instance opens the
    // entry.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    // Handled routes are also queued as events in a file under the sandbox's XDG_DATA_HOME. The
    // test waits for the showItemWith event to appear there.
    const QString queue = sandbox.path() + "/data/vellumo/vellumo/analytics-queue.jsonl";
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://showItemWith?id=" + uuid); }));
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(queue).contains("URLScheme.showItemWith"); }))
        << readTextFile(queue).toStdString() << readTextFile(log).toStdString();
    // The first instance must survive handling the handed URL.
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(VellumoProgram, AWindowStoppedForAWhileCarriesOutAHandedURLOnce)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    // Uses windowEnvironment, so its default socket and its log are both in the sandbox.
    QProcess window;
    startWindow(window, env, log);

    // The newcomer hands its URL over while the window is stopped, and longer than it waits for one answer.
    const QString url = "vellumo://scan?n=STALLED";
    ::kill(pid_t(window.processId()), SIGSTOP);
    QProcess newcomer;
    newcomer.setProcessEnvironment(env);
    newcomer.start(vellumoProgram, {url});
    // The stopped window cannot answer, so the newcomer must still be running after 3 s rather
    // than having given up.
    EXPECT_FALSE(newcomer.waitForFinished(3000));
    ::kill(pid_t(window.processId()), SIGCONT);
    // After SIGCONT the window answers, and the newcomer must end with 0.
    ASSERT_TRUE(newcomer.waitForFinished(60000));
    EXPECT_EQ(newcomer.exitCode(), 0) << newcomer.readAllStandardError().toStdString();

    awaitLaterURL(env, log);
    // Exactly once: a second delivery after the stall would count 2. LATER being logged first
    // rules out a late duplicate still on its way.
    EXPECT_EQ(timesCarriedOut(log, url), 1) << readTextFile(log).toStdString();
}

TEST(VellumoProgram, AWindowQuittingOnATerminationSignalTellsEachSenderWhetherItsURLWasCarriedOut)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    // This is the default socket path, since windowEnvironment leaves the instance name unset.
    const QString socketPath = sandbox.runtimeFolder() + "/vellumo/instance";
    // The sender's word reaches the window at a different point of its quitting each time, from before its event
    // loop ends to its last moments; wherever it lands, the sender learns whether it was carried out (once quitting
    // has begun, it is not).
    for (const int delayMs : {0, 1, 2, 4, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(delayMs);
        // Each round starts with an empty log, so the final count sees only this round's window.
        QFile::remove(log);
        QProcess window;
        startWindow(window, env, log);
        const QString url = QString("vellumo://scan?n=QUIT%1").arg(delayMs);
        // Speaks the socket protocol by hand instead of running a newcomer, so the test controls
        // when its confirmation is sent.
        QLocalSocket sender;
        sender.connectToServer(socketPath);
        ASSERT_TRUE(sender.waitForConnected(30000));
        // The request frame is a QDataStream quint32 length followed by the QDataStream-serialised
        // QStringList holding the one URL.
        QByteArray payload;
        QDataStream request(&payload, QIODevice::WriteOnly);
        request << QStringList{url};
        QByteArray frame;
        QDataStream length(&frame, QIODevice::WriteOnly);
        length << quint32(payload.size());
        sender.write(frame + payload);
        ASSERT_TRUE(sender.waitForBytesWritten(30000));
        QByteArray answer;
        // The window first answers with the two bytes "ok". Reads may arrive split, so they are
        // gathered until two bytes are in or a wait times out.
        while (answer.size() < 2 && sender.waitForReadyRead(30000))
            answer += sender.readAll();
        ASSERT_EQ(answer, "ok");

        ::kill(pid_t(window.processId()), SIGTERM);
        // The delay doubles from round to round (0, 1, 2 … 128 ms), so the "go" sent next lands at
        // a different point after SIGTERM.
        QThread::msleep(delayMs);
        ::send(int(sender.socketDescriptor()), "go", 2, MSG_NOSIGNAL);
        // The outcome's frame: its length, then 0 for carried out.
        QByteArray outcome;
        // Reads until the window closes the connection, then drains what is left in the buffer
        // after the disconnect.
        while (sender.state() == QLocalSocket::ConnectedState && sender.waitForReadyRead(30000))
            outcome += sender.readAll();
        outcome += sender.readAll();
        QDataStream in(outcome);
        quint32 outcomeLength = 0;
        // A kind of 0 means the URL was carried out; any other value means it was not.
        qint8 kind = -1;
        in >> outcomeLength >> kind;
        // Whatever the timing, the window itself must still end with status 0.
        ASSERT_TRUE(window.waitForFinished(60000));
        EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
        // The log must agree with what the sender was told: one line when kind is 0, none
        // otherwise.
        EXPECT_EQ(timesCarriedOut(log, url), kind == 0 ? 1 : 0) << readTextFile(log).toStdString();
    }
}

TEST(VellumoProgram, AURLAsLongAsTheCommandLineTakesIsCarriedOut)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    QProcess window;
    startWindow(window, env, log);

    // A URL of about 40000 characters; the console test sees a 70000-character id refused on the
    // command line, while this one must be carried out exactly once.
    const QString url = "vellumo://scan?n=" + QString(40000, 'x');
    const NewcomerRun newcomer = runNewcomer(env, {url});
    EXPECT_EQ(newcomer.exitCode, 0) << newcomer.standardError.toStdString();
    EXPECT_TRUE(runEventLoopUntil([&] { return timesCarriedOut(log, url) == 1; }));
}

TEST(VellumoProgram, AURLTheWindowDoesNotCarryOutFailsWithTheReason)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    QProcess window;
    startWindow(window, env, log);

    // Each refused URL is paired with the reason the newcomer must print on standard error. Route
    // names are matched case by case, as the capitalised Scan shows.
    const struct {
        QString url;
        QString reason;
    } ignored[] = {
        {"vellumo://bogus", "no route for vellumo://bogus"},
        {"vellumo://Scan", "no route for vellumo://Scan"},
        {"vellumo://showItemWith?id=NOSUCH", "no entry has the id NOSUCH"},
        {"vellumo://showItemWith?title=Nobody", "no favourite has the title Nobody"},
        {"vellumo://showItemWith", "no id or title in vellumo://showItemWith"},
        {"notaurl", "no route for notaurl"},
        {"vellumo://", "no route for vellumo://"},
    };
    for (const auto &c : ignored) {
        SCOPED_TRACE(c.url.toStdString());
        const NewcomerRun newcomer = runNewcomer(env, {c.url});
        // Status 1 separates a refused URL from a wrong command line, which ends with 2.
        EXPECT_EQ(newcomer.exitCode, 1);
        EXPECT_TRUE(newcomer.standardError.contains(c.reason)) << newcomer.standardError.toStdString();
    }
    // Shows that the window outlived all seven refusals and still carries out the next URL.
    awaitLaterURL(env, log);
    EXPECT_EQ(window.state(), QProcess::Running);
}

TEST(VellumoProgram, AURLGoesToTheRunningWindowWithoutADisplayOfItsOwn)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    QProcess window;
    startWindow(window, env, log);

    // Over SSH or on a console: no display, and Qt told nothing.
    QProcessEnvironment console = env;
    // Drops the offscreen platform and every display variable, so the newcomer has no way to open
    // a window itself.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        console.remove(name);
    // The URL still goes through the socket, so the newcomer ends with 0 and the window logs the
    // URL once.
    const NewcomerRun handed = runNewcomer(console, {"vellumo://scan?n=CONSOLE"});
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.toStdString();
    EXPECT_TRUE(runEventLoopUntil([&] { return timesCarriedOut(log, "vellumo://scan?n=CONSOLE") == 1; }));
    // A start with no URL also ends with 0 while a window is running.
    const NewcomerRun forward = runNewcomer(console, {});
    EXPECT_EQ(forward.exitCode, 0) << forward.standardError.toStdString();

    // With no window running, this one would have to open it, and cannot.
    ::kill(pid_t(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(60000));
    // With the window gone, the newcomer would have to open the window itself. It must end with 1
    // and name DISPLAY in its message.
    const NewcomerRun alone = runNewcomer(console, {"vellumo://scan?n=ALONE"});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.standardError.contains("DISPLAY")) << alone.standardError.toStdString();
}

// A window on its way out, writing what is pending behind another program's lock: its socket gone, its instance lock
// held. A start meanwhile waits for it, then opens the window afresh.
TEST(VellumoProgram, AStartWhileTheWindowIsEndingOpensAFreshWindowOnceItHasGone)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    // Holds the instance the way an ending window does. The returned descriptor is closed below to
    // release it, and a negative value means the hold could not be taken.
    const int ending = testing_support::holdEndingInstance(sandbox.runtimeFolder());
    ASSERT_GE(ending, 0);

    QProcess window;
    window.setProcessEnvironment(env);
    window.start(vellumoProgram, {});
    ASSERT_TRUE(window.waitForStarted());
    QThread::msleep(2000); // the ending one outlasts the newcomer's own start
    ::close(ending);
    // After the release, the waiting start draws its own window. If it exits instead, the next
    // assertion shows its standard error.
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return readTextFile(log).contains("window drawn") || window.state() != QProcess::Running; }));
    ASSERT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
    // The fresh window must also serve the socket and carry out a handed URL.
    awaitLaterURL(env, log);
    ::kill(pid_t(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 0);
}

TEST(VellumoProgram, AnotherUsersLockInQtsCacheFolderDoesNotKeepTheWindowFromStarting)
{
    // Returns a reason to skip, or an empty string when a second account is available to hold
    // files.
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    QProcessEnvironment env = windowEnvironment(sandbox, log);
    // With no runtime folder given, the instance files go under the cache folder, where the other
    // user's lock sits.
    env.remove("XDG_RUNTIME_DIR");

    // Qt made its cache folder open to all (under umask 000), and another user holds a lock in it.
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    // The cache path is XDG_CACHE_HOME plus the program's folder. The 0711 on the sandbox and 0755
    // on cache let the other user reach the 0777 folder.
    const QString qtCache = sandbox.path() + "/cache/vellumo";
    ASSERT_TRUE(QDir().mkpath(qtCache));
    ::chmod(QFile::encodeName(sandbox.path() + "/cache").constData(), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(qtCache).constData(), 0777), 0);
    QProcess holder;
    // Another account holds instance.lock in that folder for as long as holder runs. The window
    // must start and serve URLs regardless.
    ASSERT_TRUE(testing_support::holdLockAsAnotherUser(holder, qtCache + "/instance.lock"))
        << holder.readAllStandardError().toStdString();

    QProcess window;
    // startWindow asserts that the window came up and carried out its first URL despite the
    // foreign lock.
    startWindow(window, env, log);
    awaitLaterURL(env, log);
}

// Under umask 000 Qt makes the cache folder open to all; another user then made our folder's name in it first.
TEST(VellumoProgram, AnotherUserCannotTakeTheSingleInstanceInACacheFolderOpenToAll)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    QProcessEnvironment env = windowEnvironment(sandbox, log);
    env.remove("XDG_RUNTIME_DIR");
    // A temporary folder as /tmp is.
    env.insert("TMPDIR", sandbox.path() + "/tmp");
    ASSERT_TRUE(QDir().mkpath(sandbox.path() + "/tmp"));
    // 01777 is world-writable with the sticky bit, the mode /tmp normally has.
    ASSERT_EQ(::chmod(QFile::encodeName(sandbox.path() + "/tmp").constData(), 01777), 0);
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    ASSERT_TRUE(QDir().mkpath(sandbox.path() + "/cache"));
    ASSERT_EQ(::chmod(QFile::encodeName(sandbox.path() + "/cache").constData(), 0777), 0);
    // The other user creates the runtime folder's name inside the open cache first, with mode
    // 0777, before any window starts.
    ASSERT_EQ(testing_support::runAsAnotherUser("mkdir", {"-m", "0777", sandbox.path() + "/cache/vellumo-runtime"}), 0);

    QProcess window;
    startWindow(window, env, log);
    awaitLaterURL(env, log);
    // Exactly one LATER line shows that the newcomer reached this window and was carried out once.
    EXPECT_EQ(timesCarriedOut(log, "vellumo://scan?n=LATER"), 1);
}

using testing_support::OwnXServer;

// A logout ends the X server under a window with a sheet open; a session manager sends SIGTERM or SIGHUP.
TEST(VellumoProgram, TheWindowWithASheetOpenEndsAsOnAQuitWhenItsDisplayGoesOrItIsToldTo)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "no Xvfb";
    const struct {
        const char *name;
        int signal; // 0: the X server ends
    } ways[] = {{"the display ends", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh sandbox per way, so each round's store and instance files start empty.
        testing_support::Sandbox sandbox;
        const QString log = sandbox.path() + "/urls.log";
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(QDir().mkpath(sandbox.appGroup()));
        {
            // Seeds one History row so the showItemWith start can open its detail sheet right
            // away.
            platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                      DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
            platform::store::ModelContext context(container);
            context.insert(new History(uuid, QDateTime::currentDateTimeUtc(), "https://example.org/logout"));
            context.save();
        }
        testing_support::OwnXServer server;
        ASSERT_TRUE(server.start());
        QProcessEnvironment env = windowEnvironment(sandbox, log);
        // Uses xcb on the test's own Xvfb, so ending that server takes the display away from under
        // the running window.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", server.display());
        QProcess window;
        window.setProcessEnvironment(env);
        window.start(vellumoProgram, {"vellumo://showItemWith?id=" + uuid});
        ASSERT_TRUE(window.waitForStarted());
        ASSERT_TRUE(runEventLoopUntil([&] {
            return readTextFile(log).contains("detail history " + uuid) || window.state() != QProcess::Running;
        }));
        ASSERT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
        // The instance socket must exist before the end, so its absence afterwards shows the
        // window removed it on the way out.
        ASSERT_TRUE(QFileInfo::exists(sandbox.runtimeFolder() + "/vellumo/instance"));

        if (way.signal)
            ::kill(pid_t(window.processId()), way.signal);
        else
            server.end();
        // Each of the three ways must end with a normal exit and status 0, as a quit would.
        ASSERT_TRUE(window.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(window.readAllStandardError());
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(window.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(sandbox.runtimeFolder() + "/vellumo/instance"));
        // The signal cases leave the server running, so it is ended here before the next round.
        server.end();
    }
}

namespace {

// A store file that is no store: every program ends at its opening.
void spoilStore(const testing_support::Sandbox &sandbox)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.appGroup()));
    QFile store(sandbox.appGroup() + "/Tessaly.sqlite");
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' give a file that exists but lacks the SQLite header, so opening it as a
    // store fails.
    store.write(QByteArray(8192, 'x'));
}

struct ProgramRun {
    QString program;
    QStringList arguments;
};

// Programs that open the store, each with arguments that make it get that far.
const ProgramRun storeOpeners[] = {
    {"vellumo", {}},
    {"sendlet", {"--text", "a code"}},
    {"vellumo-intents", {"entities"}},
};

// The shown window that has the title on the display; empty when there is none.
QString messageWindow(const QString &display, const QString &title)
{
    QProcess search;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    search.setProcessEnvironment(env);
    // Anchored with ^ and $ so only a window whose whole name equals the title matches;
    // --onlyvisible passes over unmapped windows.
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    search.waitForFinished(30000);
    // Takes the first window id, or an empty string when the search printed none.
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
}

} // namespace

// A store that cannot be opened ends each program with its message on standard error and exit status 1: no abort,
// no core dump.
TEST(VellumoProgram, AStoreThatCannotBeOpenedEndsEveryProgramWithStatusOneAndItsMessage)
{
    for (const ProgramRun &run : storeOpeners) {
        SCOPED_TRACE(run.program.toStdString());
        testing_support::Sandbox sandbox;
        // A fresh sandbox per program, so each one meets the spoiled store on its own.
        spoilStore(sandbox);
        const QString log = sandbox.path() + "/urls.log";
        QProcess program;
        program.setProcessEnvironment(windowEnvironment(sandbox, log));
        program.start(QStringLiteral(VELLUMO_BIN_DIR "/") + run.program, run.arguments);
        // The program must end by itself within 60 s rather than hang on the broken store.
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << errors.toStdString();
        // Each program must report that creating the model container failed, followed by the
        // reason.
        EXPECT_TRUE(errors.contains("Failed to create the model container: ")) << errors.toStdString();
    }
}

// With a display, the window's user sees the message too: in a window of its own, which Return closes; the program
// itself has ended with status 1.
TEST(VellumoProgram, OnADisplayTheMessageOfAFatalEndIsShownInAWindowOfItsOwn)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "no Xvfb or xdotool";
    // Only the first two store openers, each paired with the title its message window carries.
    const struct {
        ProgramRun run;
        QString title;
    } windows[] = {{storeOpeners[0], "Vellumo"}, {storeOpeners[1], "Sendlet"}};
    for (const auto &window : windows) {
        SCOPED_TRACE(window.run.program.toStdString());
        testing_support::Sandbox sandbox;
        spoilStore(sandbox);
        OwnXServer server;
        ASSERT_TRUE(server.start());
        QProcessEnvironment env = windowEnvironment(sandbox, sandbox.path() + "/urls.log");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", server.display());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELLUMO_BIN_DIR "/") + window.run.program, window.run.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << errors.toStdString();

        QString shown;
        // Looked for only after the program has ended, so the message window must outlive the
        // program that failed.
        EXPECT_TRUE(runEventLoopUntil([&] { return !(shown = messageWindow(server.display(), window.title)).isEmpty(); }));
        if (!shown.isEmpty()) {
            QProcess key;
            QProcessEnvironment keyEnv = QProcessEnvironment::systemEnvironment();
            keyEnv.insert("DISPLAY", server.display());
            key.setProcessEnvironment(keyEnv);
            // Return on the focused message window must close it; the poll then waits for the
            // title to disappear.
            key.start("xdotool", {"windowfocus", "--sync", shown, "key", "Return"});
            key.waitForFinished(30000);
            EXPECT_TRUE(runEventLoopUntil([&] { return messageWindow(server.display(), window.title).isEmpty(); }));
        }
        server.end();
    }
}

namespace {

// The folder's permission bits; -1 when it is not there.
int folderMode(const QString &path)
{
    struct stat status {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type, so a private folder compares equal to 0700.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The first entry of the folder whose name starts so, with a file in it; empty while there is none.
QString filledFolder(const QString &parent, const QString &start)
{
    // Passes over matching folders that have no files yet, so the caller keeps polling until a
    // cache has actually been written.
    for (const QString &name : QDir(parent).entryList({start + "*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QDir(parent + "/" + name).isEmpty(QDir::Files))
            return parent + "/" + name;
    }
    return {};
}

} // namespace

// Under umask 000 Qt would make its shader caches open to all, and read back what another user put there. Drawn with
// OpenGL, the window and Sendlet fill them, closed to everyone but the user.
TEST(VellumoProgram, QtsShaderCachesAreTheUsersAloneUnderAnOpenUmask)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "no Xvfb";
    testing_support::Sandbox sandbox;
    const QString cache = sandbox.path() + "/cache";
    const QString log = sandbox.path() + "/urls.log";
    OwnXServer server;
    ASSERT_TRUE(server.start());
    QProcessEnvironment env = windowEnvironment(sandbox, log);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", server.display());
    env.insert("VELLUMO_SENDLET_SNAPSHOT", sandbox.path() + "/sendlet.png");
    // umask(0) runs in each child between fork and exec, so the program starts as if under an open
    // umask.
    const auto openUmask = [] { ::umask(0); };

    QProcess window;
    window.setProcessEnvironment(env);
    window.setChildProcessModifier(openUmask);
    window.start(vellumoProgram, {});
    ASSERT_TRUE(window.waitForStarted());
    // Waits until both kinds of Qt cache hold a file: the shader builder's folder inside the
    // program's cache, and a qtshadercache- folder at the top of the cache.
    EXPECT_TRUE(runEventLoopUntil([&] {
        return !filledFolder(cache + "/vellumo", "_qt_QGfxShaderBuilder_").isEmpty() &&
               !filledFolder(cache, "qtshadercache-").isEmpty();
    })) << readTextFile(log).toStdString();
    ::kill(pid_t(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(60000));

    QProcess sendlet;
    sendlet.setProcessEnvironment(env);
    sendlet.setChildProcessModifier(openUmask);
    // The second program draws with the same environment and umask, so its own cache folders are
    // checked as well.
    sendlet.start(QStringLiteral(VELLUMO_BIN_DIR "/sendlet"), {"--text", "a code"});
    ASSERT_TRUE(sendlet.waitForFinished(60000));
    EXPECT_EQ(sendlet.exitCode(), 0) << sendlet.readAllStandardError().toStdString();
    server.end();

    // A folder that was never filled gives an empty path from filledFolder. stat then fails and
    // folderMode returns -1, so the check fails instead of passing unseen.
    for (const QString &folder : {cache + "/vellumo", filledFolder(cache + "/vellumo", "_qt_QGfxShaderBuilder_"),
                                  cache + "/sendlet", filledFolder(cache + "/sendlet", "_qt_QGfxShaderBuilder_"),
                                  filledFolder(cache, "qtshadercache-")}) {
        SCOPED_TRACE(folder.toStdString());
        // Owner only: no group or other bits, even though the program ran under umask 0.
        EXPECT_EQ(folderMode(folder), 0700);
    }
}

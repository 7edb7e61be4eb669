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

const QString vellumoProgram = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

// The window's programs in the sandbox, offscreen, with the trail of URLs they carry out in the log.
QProcessEnvironment windowEnvironment(const testing_support::Sandbox &sandbox, const QString &log)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    env.insert("XDG_CACHE_HOME", sandbox.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", sandbox.runtimeFolder());
    env.remove("VELLUMO_INSTANCE_NAME");
    env.insert("VELLUMO_URL_LOG", log);
    return env;
}

int timesCarriedOut(const QString &log, const QString &url)
{
    return int(readTextFile(log).split('\n').count(url));
}

// The window, started with a URL of its own and running once it has carried that out.
void startWindow(QProcess &window, const QProcessEnvironment &env, const QString &log)
{
    window.setProcessEnvironment(env);
    window.start(vellumoProgram, {"vellumo://showItemWith?id=FIRST"});
    ASSERT_TRUE(window.waitForStarted());
    ASSERT_TRUE(runEventLoopUntil([&] {
        return timesCarriedOut(log, "vellumo://showItemWith?id=FIRST") == 1 || window.state() != QProcess::Running;
    }));
    ASSERT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
}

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
    if (!newcomer.waitForFinished(60000))
        newcomer.kill();
    newcomer.waitForFinished();
    return {newcomer.exitStatus() == QProcess::NormalExit ? newcomer.exitCode() : -1,
            QString::fromLocal8Bit(newcomer.readAllStandardError())};
}

// The window has carried out every URL handed to it before the one handed now.
void awaitLaterURL(const QProcessEnvironment &env, const QString &log)
{
    const NewcomerRun later = runNewcomer(env, {"vellumo://showItemWith?id=LATER"});
    ASSERT_EQ(later.exitCode, 0) << later.standardError.toStdString();
    ASSERT_TRUE(runEventLoopUntil([&] { return timesCarriedOut(log, "vellumo://showItemWith?id=LATER") == 1; }));
}

} // namespace

TEST(VellumoProgram, ASecondInvocationHandsItsURLToTheRunningWindowAndTheFirstQuitsCleanly)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_INSTANCE_NAME", "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128));
    env.insert("VELLUMO_URL_LOG", log);
    const QString program = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"vellumo://paste"});
    ASSERT_TRUE(first.waitForStarted());
    // The first start delivers its own URL once its window is up.
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://paste"); }))
        << readTextFile(log).toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://showItemWith?id=ABC"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://showItemWith?id=ABC"); }));
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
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
    ASSERT_TRUE(runEventLoopUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(500);
    }));
    ASSERT_TRUE(platform::ApplicationModel::sendToRunningInstance(socket, {"vellumo://paste"}, 30000));

    // The entry reaches the store, and its detail sheet opens.
    QString uuid;
    ASSERT_TRUE(runEventLoopUntil([&] {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
        platform::store::ModelContext context(container);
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
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString queue = sandbox.path() + "/data/vellumo/vellumo/analytics-queue.jsonl";
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://showItemWith?id=" + uuid); }));
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(queue).contains("URLScheme.showItemWith"); }))
        << readTextFile(queue).toStdString() << readTextFile(log).toStdString();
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
    QProcess window;
    startWindow(window, env, log);

    // The newcomer hands its URL over while the window is stopped, and longer than it waits for one answer.
    const QString url = "vellumo://showItemWith?id=STALLED";
    ::kill(pid_t(window.processId()), SIGSTOP);
    QProcess newcomer;
    newcomer.setProcessEnvironment(env);
    newcomer.start(vellumoProgram, {url});
    EXPECT_FALSE(newcomer.waitForFinished(3000));
    ::kill(pid_t(window.processId()), SIGCONT);
    ASSERT_TRUE(newcomer.waitForFinished(60000));
    EXPECT_EQ(newcomer.exitCode(), 0) << newcomer.readAllStandardError().toStdString();

    awaitLaterURL(env, log);
    EXPECT_EQ(timesCarriedOut(log, url), 1) << readTextFile(log).toStdString();
}

TEST(VellumoProgram, AWindowQuittingOnATerminationSignalCarriesOutEveryURLItsSenderWasToldItTook)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    const QString socketPath = sandbox.runtimeFolder() + "/vellumo/instance";
    // The sender's word reaches the window at a different point of its quitting each time, from before its event
    // loop ends to its last moments; wherever it lands, the sender learns whether it was carried out.
    for (const int delayMs : {0, 1, 2, 4, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(delayMs);
        QFile::remove(log);
        QProcess window;
        startWindow(window, env, log);
        const QString url = QString("vellumo://showItemWith?id=QUIT%1").arg(delayMs);
        QLocalSocket sender;
        sender.connectToServer(socketPath);
        ASSERT_TRUE(sender.waitForConnected(30000));
        QByteArray payload;
        QDataStream request(&payload, QIODevice::WriteOnly);
        request << QStringList{url};
        QByteArray frame;
        QDataStream length(&frame, QIODevice::WriteOnly);
        length << quint32(payload.size());
        sender.write(frame + payload);
        ASSERT_TRUE(sender.waitForBytesWritten(30000));
        QByteArray answer;
        while (answer.size() < 2 && sender.waitForReadyRead(30000))
            answer += sender.readAll();
        ASSERT_EQ(answer, "ok");

        ::kill(pid_t(window.processId()), SIGTERM);
        QThread::msleep(delayMs);
        const bool letGo = ::send(int(sender.socketDescriptor()), "go", 2, MSG_NOSIGNAL) == 2;
        ASSERT_TRUE(window.waitForFinished(60000));
        EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
        EXPECT_EQ(timesCarriedOut(log, url), letGo ? 1 : 0) << readTextFile(log).toStdString();
    }
}

TEST(VellumoProgram, AURLAsLongAsTheCommandLineTakesIsCarriedOut)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    const QProcessEnvironment env = windowEnvironment(sandbox, log);
    QProcess window;
    startWindow(window, env, log);

    const QString url = "vellumo://showItemWith?id=" + QString(40000, 'x');
    const NewcomerRun newcomer = runNewcomer(env, {url});
    EXPECT_EQ(newcomer.exitCode, 0) << newcomer.standardError.toStdString();
    EXPECT_TRUE(runEventLoopUntil([&] { return timesCarriedOut(log, url) == 1; }));
}

TEST(VellumoProgram, AnotherUsersLockInQtsCacheFolderDoesNotKeepTheWindowFromStarting)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    QProcessEnvironment env = windowEnvironment(sandbox, log);
    env.remove("XDG_RUNTIME_DIR");

    // Qt made its cache folder open to all (under umask 000), and another user holds a lock in it.
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    const QString qtCache = sandbox.path() + "/cache/vellumo";
    ASSERT_TRUE(QDir().mkpath(qtCache));
    ::chmod(QFile::encodeName(sandbox.path() + "/cache").constData(), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(qtCache).constData(), 0777), 0);
    QProcess holder;
    ASSERT_TRUE(testing_support::holdLockAsAnotherUser(holder, qtCache + "/instance.lock"))
        << holder.readAllStandardError().toStdString();

    QProcess window;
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
    ASSERT_EQ(::chmod(QFile::encodeName(sandbox.path() + "/tmp").constData(), 01777), 0);
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    ASSERT_TRUE(QDir().mkpath(sandbox.path() + "/cache"));
    ASSERT_EQ(::chmod(QFile::encodeName(sandbox.path() + "/cache").constData(), 0777), 0);
    ASSERT_EQ(testing_support::runAsAnotherUser("mkdir", {"-m", "0777", sandbox.path() + "/cache/vellumo-runtime"}), 0);

    QProcess window;
    startWindow(window, env, log);
    awaitLaterURL(env, log);
    EXPECT_EQ(timesCarriedOut(log, "vellumo://showItemWith?id=LATER"), 1);
}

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
        testing_support::Sandbox sandbox;
        const QString log = sandbox.path() + "/urls.log";
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(QDir().mkpath(sandbox.appGroup()));
        {
            platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                      DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
            platform::store::ModelContext context(container);
            context.insert(new History(uuid, QDateTime::currentDateTimeUtc(), "https://example.org/logout"));
            context.save();
        }
        testing_support::OwnXServer server;
        ASSERT_TRUE(server.start());
        QProcessEnvironment env = windowEnvironment(sandbox, log);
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
        ASSERT_TRUE(QFileInfo::exists(sandbox.runtimeFolder() + "/vellumo/instance"));

        if (way.signal)
            ::kill(pid_t(window.processId()), way.signal);
        else
            server.end();
        ASSERT_TRUE(window.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(window.readAllStandardError());
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_LT(window.exitCode(), 128) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(sandbox.runtimeFolder() + "/vellumo/instance"));
        server.end();
    }
}

/*
 * Tests ApplicationModel, which keeps one running instance per user. The first start listens on a
 * local socket guarded by a lock file at "<path>.lock", and later starts hand their request, a
 * list of command-line strings, to that instance and learn whether it was carried out. The helpers
 * run the event loop until a condition holds, send from a pool thread while the main thread
 * serves, open bare Unix sockets to fill the queue or hold idle connections, and frame requests
 * the way the instance reads them. The cases cover how arguments become requests, the socket
 * folder's owner and mode, refusal of other users, and the answers senders get from busy, stalled,
 * quitting and ending instances.
 */
#include "platform/runtime/ApplicationModel.h"

#include "support/HelperProgram.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

namespace {

// The bound in milliseconds for every wait that should end far sooner; when it is reached,
// serveUntil returns false.
constexpr int generous = 30000;

// Runs the event loop until the condition holds; false when it did not within the bound.
template <typename Condition>
bool serveUntil(Condition condition, int boundMs = generous)
{
    QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Handles pending events for at most 10 ms, then checks the condition and the deadline
        // again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Hands a request over from beside the event loop, which answers it; retried until taken or the bound has passed.
// The instance carries a request out on its next turn after the sender was told it has it.
bool handOver(const QString &path, const QStringList &request)
{
    QDeadlineTimer deadline(generous);
    while (!deadline.hasExpired()) {
        // sendToRunningInstance blocks until it gets the answer, and only this thread's event loop
        // can give that answer, so each attempt runs on a pool thread.
        auto sent = QtConcurrent::run([path, request] { return ApplicationModel::sendToRunningInstance(path, request); });
        serveUntil([&] { return sent.isFinished(); });
        // A refused send is tried again until the overall deadline passes.
        if (sent.isFinished() && sent.result())
            return true;
    }
    return false;
}

// A bare client, as any program could make one: connected, or -1 when the server's queue is full.
int connectBare(const QString &path)
{
    // Non-blocking, so connect fails at once when the listen queue is full instead of waiting for
    // room.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path longer than sun_path instead of writing past it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", QFile::encodeName(path).constData());
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The server closed its end.
bool closedByServer(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    // poll with a zero timeout does not wait. The socket is taken as closed when it is readable
    // and recv gives 0 (end of stream) or an error; pending data gives false and uses up one byte.
    return ::poll(&entry, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    // lstat reports the socket file itself, even if it is a link; comparing inodes shows whether
    // the file at a path was replaced, and 0 means no file.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A request as the instance reads it: a quint32 byte count, then the QDataStream encoding of the
// string list.
QByteArray framed(const QStringList &request)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << request;
    QByteArray bytes;
    QDataStream length(&bytes, QIODevice::WriteOnly);
    length << quint32(payload.size());
    return bytes + payload;
}

// Another user's programs: a server at a path that answers every request as the instance does and tells what it
// got, and a client that sends one request the instance's way and tells the answer.
const testing_support::HelperProgram otherUsersServer("other-users-server", [](const QStringList &arguments) {
    QLocalServer server;
    // LISTENING tells the test when it may send. Every chunk read is printed as hex after GOT and
    // answered with "ok", so any bytes a sender gives it show in its output.
    if (!server.listen(arguments.value(0)))
        return 1;
    std::printf("LISTENING\n");
    std::fflush(stdout);
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        QLocalSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
            std::printf("GOT %s\n", socket->readAll().toHex().constData());
            std::fflush(stdout);
            socket->write("ok");
        });
    });
    return QCoreApplication::exec();
});

// Sends one framed request, then prints everything read until the server closes or a read times
// out; an empty answer prints "ANSWER" alone.
const testing_support::HelperProgram otherUsersClient("other-users-client", [](const QStringList &arguments) {
    QLocalSocket socket;
    socket.connectToServer(arguments.value(0));
    if (!socket.waitForConnected(generous))
        return 1;
    socket.write(framed({arguments.value(1)}));
    socket.waitForBytesWritten(generous);
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(generous))
        answer += socket.readAll();
    std::printf("ANSWER %s\n", answer.constData());
    return 0;
});

// A folder every user may write in, as /tmp is, inside a sandbox others may pass through.
QString sharedFolder(const testing_support::Sandbox &sandbox)
{
    const QString shared = sandbox.path() + "/shared";
    // The sandbox is set to 0711 so other users can pass through it without listing it; the shared
    // folder is set to 01777, writable by all, with the sticky bit keeping users from removing
    // each other's files.
    QDir().mkdir(shared);
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    return shared;
}

} // namespace

TEST(ApplicationModel, CommandLinesBecomeRequests)
{
    struct Case {
        QStringList arguments;
        QStringList request;
    };
    // Only a URL argument or the --shortcut-item pair becomes a request: --shortcut-item without
    // its value gives an empty request, and other options such as --verbose are dropped.
    const Case cases[] = {
        {{}, {}},
        {{"vellumo://scan"}, {"vellumo://scan"}},
        {{"--shortcut-item", "PasteAction"}, {"--shortcut-item", "PasteAction"}},
        {{"--shortcut-item"}, {}},
        {{"--verbose", "vellumo://paste"}, {"vellumo://paste"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplicationModel::requestFromArguments(c.arguments), c.request) << c.arguments.join(' ').toStdString();
}

TEST(ApplicationModel, ASecondStartHandsItsRequestToTheRunningInstance)
{
    testing_support::Sandbox sandbox;
    const QString name = ApplicationModel::defaultServerName();
    ApplicationModel running(name);
    ASSERT_TRUE(running.listen());
    ApplicationModel second(name);
    // A second model on the same name cannot listen while the first one does.
    EXPECT_FALSE(second.listen());

    std::vector<QString> urls;
    QStringList shortcuts;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    QObject::connect(&running, &ApplicationModel::performShortcutItem, [&](const QString &type) { shortcuts << type; });

    // The sender blocks while it waits for the answer, so it runs beside the event loop that answers.
    auto sent = QtConcurrent::run([name] {
        // The second send is made only if the first one was taken.
        return ApplicationModel::sendToRunningInstance(name, {"vellumo://showItemWith?id=ABC"}) &&
               ApplicationModel::sendToRunningInstance(name, {"--shortcut-item", "ScanAction"});
    });
    QDeadlineTimer deadline(30000);
    while (!sent.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(sent.isFinished());
    EXPECT_TRUE(sent.result());
    // A finished send means both requests were taken, but the signals come on later turns, so the
    // loop runs until the shortcut has arrived.
    EXPECT_TRUE(serveUntil([&] { return !shortcuts.isEmpty(); }));
    EXPECT_EQ(urls, std::vector<QString>{"vellumo://showItemWith?id=ABC"});
    EXPECT_EQ(shortcuts, QStringList{"ScanAction"});
}

TEST(ApplicationModel, NobodyListeningMeansTheRequestIsNotTaken)
{
    // A random name nobody listens on, with a bound of 200 in place of the default, so the refusal
    // comes quickly.
    EXPECT_FALSE(ApplicationModel::sendToRunningInstance("vellumo-test-nobody-" +
                                                             QUuid::createUuid().toString(QUuid::Id128),
                                                         {"vellumo://scan"}, 200));
}

TEST(ApplicationModel, TheSocketIsInAFolderOfTheUsersOwn)
{
    testing_support::Sandbox sandbox;
    struct Case {
        const char *name;
        QString runtimeFolder;
        QString expected;
    };
    // The session's runtime folder is used only when XDG_RUNTIME_DIR is set and not writable by
    // others; when it is unset or open to all, the socket goes to vellumo-runtime under the cache
    // folder.
    const Case cases[] = {
        {"the session's runtime folder", sandbox.runtimeFolder(), sandbox.runtimeFolder() + "/vellumo/instance"},
        {"no runtime folder", QString(), sandbox.path() + "/cache/vellumo-runtime/instance"},
        {"a runtime folder others can write to", sharedFolder(sandbox),
         sandbox.path() + "/cache/vellumo-runtime/instance"},
    };
    for (const Case &c : cases) {
        // Sets XDG_RUNTIME_DIR for this case only.
        testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeFolder);
        EXPECT_EQ(ApplicationModel::defaultServerName(), c.expected) << c.name;
        struct stat status {};
        // lstat does not follow links, so the folder holding the socket must be a real folder
        // owned by this user with mode 0700.
        ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(c.expected).path()).constData(), &status), 0) << c.name;
        EXPECT_TRUE(S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700)
            << c.name;
    }
}

TEST(ApplicationModel, RequestsGoOnlyBetweenProgramsOfTheSameUser)
{
    // whyNoOtherUser gives a reason when no second user can be run as, and the test is then
    // skipped.
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const QString shared = sharedFolder(sandbox);

    // Another user's server where ours would be: it is handed nothing.
    QProcess server;
    // The other user's server listens at a path in the shared folder, where a socket of this
    // user's could be looked for.
    testing_support::startHelperAsAnotherUser(server, "other-users-server", {shared + "/planted"});
    ASSERT_TRUE(server.waitForReadyRead(generous));
    ASSERT_EQ(server.readLine().trimmed(), "LISTENING");
    // The send is refused, and afterwards the server's output has no GOT line, so no request bytes
    // reached it.
    EXPECT_FALSE(ApplicationModel::sendToRunningInstance(shared + "/planted", {"vellumo://showItemWith?title=Bank"}));
    server.kill();
    server.waitForFinished(generous);
    EXPECT_FALSE(server.readAll().contains("GOT"));

    // Another user's client at our server: its request is not taken.
    ApplicationModel running(shared + "/instance");
    std::vector<QString> urls;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    ASSERT_TRUE(running.listen());
    // Mode 0777 lets the other user connect at all, so any refusal of its request comes from the
    // instance.
    ASSERT_EQ(::chmod(QFile::encodeName(shared + "/instance").constData(), 0777), 0);
    QProcess client;
    testing_support::startHelperAsAnotherUser(client, "other-users-client", {shared + "/instance", "vellumo://paste"});
    ASSERT_TRUE(serveUntil([&] { return client.state() == QProcess::NotRunning; }));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The client exited with 0 but read nothing back, and no URL was opened.
    EXPECT_EQ(client.readAllStandardOutput().trimmed(), "ANSWER");
    EXPECT_TRUE(urls.empty());
    // Its own user's programs are still heard.
    EXPECT_TRUE(handOver(shared + "/instance", {"vellumo://scan"}));
    EXPECT_TRUE(serveUntil([&] { return !urls.empty(); }));
    EXPECT_EQ(urls, std::vector<QString>{"vellumo://scan"});
}

TEST(ApplicationModel, ANewcomerNeverTakesTheSocketOfABusyInstance)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    ApplicationModel running(path);
    running.setIdleTimeout(1);
    std::vector<QString> urls;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    ASSERT_TRUE(running.listen());
    const ino_t socket = inodeOf(path);

    // The instance is busy (its event loop does not turn) and its queue of connections is full.
    std::vector<int> waiting;
    // Connects until a connect fails: nothing accepts while this thread does not turn the event
    // loop, so the queue fills and the non-blocking connect is refused.
    for (int fd = connectBare(path); fd >= 0; fd = connectBare(path))
        waiting.push_back(fd);
    ApplicationModel newcomer(path);
    // The newcomer cannot listen, and the unchanged inode shows it neither removed nor replaced
    // the busy instance's socket.
    EXPECT_FALSE(newcomer.listen());
    EXPECT_EQ(inodeOf(path), socket);

    // The newcomer's request waits until the instance can take it.
    auto started = QtConcurrent::run([&newcomer] { return newcomer.start({"vellumo://scan"}, generous); });
    ASSERT_TRUE(serveUntil([&] { return started.isFinished(); }));
    // HandedOver: the running instance took the request, and the newcomer did not start listening
    // itself.
    EXPECT_EQ(started.result(), ApplicationModel::Start::HandedOver);
    EXPECT_TRUE(serveUntil([&] { return !urls.empty(); }));
    EXPECT_EQ(urls, std::vector<QString>{"vellumo://scan"});
    EXPECT_EQ(inodeOf(path), socket);
    // The bare connections are closed only now, after the newcomer has been served.
    for (int fd : waiting)
        ::close(fd);
}

TEST(ApplicationModel, IdleConnectionsAreClosed)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    ApplicationModel running(path);
    // An idle timeout of 1 means the forty silent connections below are expected to be closed by
    // the server rather than kept waiting.
    running.setIdleTimeout(1);
    ASSERT_TRUE(running.listen());
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) // more than the instance serves at once
        idle.push_back(connectBare(path));
    // Every connection must see its end from the server; one still open makes closedByServer
    // false.
    ASSERT_TRUE(serveUntil([&] { return std::all_of(idle.begin(), idle.end(), closedByServer); }));
    for (int fd : idle)
        ::close(fd);
    // After dropping them, the instance still takes a real request.
    EXPECT_TRUE(handOver(path, {"vellumo://scan"}));
}

TEST(ApplicationModel, AnInstanceThatRanOutOfFileDescriptorsListensAgain)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    ApplicationModel running(path);
    running.setWatchInterval(1);
    ASSERT_TRUE(running.listen());

    // Every descriptor taken but the one a client takes to connect: the instance cannot accept it.
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    rlimit low = old;
    // The soft limit is lowered to at most 1024, so using up every descriptor takes at most that
    // many opens.
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
    ::setrlimit(RLIMIT_NOFILE, &low);
    std::vector<int> taken;
    // Opens /dev/null until the limit is reached; the instance shares this process's descriptor
    // table, so it is out of descriptors too. One is then closed again so the client below can get
    // its socket.
    for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
        taken.push_back(fd);
    ::close(taken.back());
    taken.pop_back();
    const int client = connectBare(path);
    ASSERT_GE(client, 0);
    // The instance is expected to close the connection it cannot accept. The result is kept until
    // the descriptors and the limit are restored, so a failed assertion does not leave the process
    // without them.
    const bool refused = serveUntil([&] { return closedByServer(client); });
    for (int fd : taken)
        ::close(fd);
    ::close(client);
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(refused);

    // With descriptors back, handOver succeeds, so the instance is listening again.
    EXPECT_TRUE(handOver(path, {"vellumo://scan"}));
}

TEST(ApplicationModel, AStalledInstanceCarriesOutARequestOnceWhenTakenAndNeverWhenGivenUp)
{
    struct Case {
        const char *name;
        int newcomerWaitMs;
        int stallMs; // 0: stalled until the newcomer has given up
        ApplicationModel::Start start;
        std::vector<QString> carriedOut;
    };
    // In the first row the instance stalls for 3 s, well within the newcomer's wait, so scan is
    // carried out before the later paste. In the second row the newcomer waits only 500, gives up
    // while the loop is stalled and reports AlreadyRunning, and its scan is never carried out.
    const Case cases[] = {
        {"stalled past the newcomer's first answer", generous, 3000, ApplicationModel::Start::HandedOver,
         {"vellumo://scan", "vellumo://paste"}},
        {"stalled until the newcomer gave up", 500, 0, ApplicationModel::Start::AlreadyRunning, {"vellumo://paste"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Sandbox sandbox;
        const QString path = sandbox.runtimeFolder() + "/instance";
        ApplicationModel running(path);
        std::vector<QString> urls;
        QObject::connect(&running, &ApplicationModel::openURL,
                         [&](const URL &url) { urls.push_back(url.absoluteString()); });
        ASSERT_TRUE(running.listen());

        // The instance's event loop does not turn while the newcomer hands its request over.
        ApplicationModel newcomer(path);
        auto started = QtConcurrent::run([&] { return newcomer.start({"vellumo://scan"}, c.newcomerWaitMs); });
        // This thread sleeps, or blocks on the newcomer, instead of running the event loop, so the
        // instance cannot answer in that time.
        if (c.stallMs)
            QThread::msleep(c.stallMs);
        else
            started.waitForFinished();
        ASSERT_TRUE(serveUntil([&] { return started.isFinished(); }));
        EXPECT_EQ(started.result(), c.start);
        // A request handed over after it is carried out after it.
        ASSERT_TRUE(handOver(path, {"vellumo://paste"}));
        ASSERT_TRUE(serveUntil([&] { return !urls.empty() && urls.back() == "vellumo://paste"; }));
        // urls holds what was carried out, in order, each once.
        EXPECT_EQ(urls, c.carriedOut);
    }
}

TEST(ApplicationModel, TheSendersTokensForTheFocusComeWithItsRequestWhenTheyAreShortAndPrintable)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    ApplicationModel running(path);
    std::vector<std::pair<QString, QString>> activations;
    QObject::connect(&running, &ApplicationModel::activationRequested,
                     [&](const QString &startupId, const QString &token) { activations.emplace_back(startupId, token); });
    ASSERT_TRUE(running.listen());
    // Both variables are cleared however the test ends, so later tests do not hand them on.
    const auto restore = qScopeGuard([] {
        qunsetenv("DESKTOP_STARTUP_ID");
        qunsetenv("XDG_ACTIVATION_TOKEN");
    });
    struct Case {
        const char *startupId;
        QByteArray token;
        std::pair<QString, QString> handed;
    };
    // A startup id with a space or a newline is dropped, and so is a token of 1025 bytes, while
    // 1024 printable bytes pass. Each value is judged on its own: the last row keeps the token
    // while dropping the id.
    const Case cases[] = {
        {"launcher-42_TIME1234", "wl-token-7", {"launcher-42_TIME1234", "wl-token-7"}},
        {"", "", {"", ""}},
        {"with space_TIME1", QByteArray(1025, 'x'), {"", ""}},
        {"line\nbreak", QByteArray(1024, 'y'), {"", QString(1024, 'y')}},
    };
    for (const Case &c : cases) {
        // The sender reads both variables from the environment when it hands the request over.
        qputenv("DESKTOP_STARTUP_ID", c.startupId);
        qputenv("XDG_ACTIVATION_TOKEN", c.token);
        activations.clear();
        ASSERT_TRUE(handOver(path, {"vellumo://scan"}));
        // The activation signal comes on a later turn than handOver's answer, so the loop runs
        // until it arrives.
        ASSERT_TRUE(serveUntil([&] { return !activations.empty(); }));
        EXPECT_EQ(activations, std::vector{c.handed}) << c.startupId;
    }
}

TEST(ApplicationModel, AQuittingInstanceCarriesOutNothingMoreAndTellsEverySenderItWasNotCarriedOut)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    int first = -1;
    // The first sender's word comes as the program quits, after the event loop's last turn; the second sender gives
    // none.
    QObject quitting;
    // quitting is the connection's context, so the slot is disconnected when quitting is destroyed
    // at the end of the test; first is captured by reference and holds the connected descriptor by
    // the time it runs.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &quitting,
                     [&] { ASSERT_EQ(::send(first, "go", 2, MSG_NOSIGNAL), 2); });
    ApplicationModel running(path);
    std::vector<QString> urls;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    ASSERT_TRUE(running.listen());

    QByteArray answers[2];
    first = connectBare(path);
    const int second = connectBare(path);
    ASSERT_GE(second, 0);
    // Both frames are sent before the loop turns, and the instance answers each one while the loop
    // is served below.
    for (auto [fd, url] : {std::pair{first, "vellumo://scan"}, std::pair{second, "vellumo://paste"}}) {
        const QByteArray frame = framed({url});
        ASSERT_EQ(::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL), frame.size());
    }
    ASSERT_TRUE(serveUntil([&] {
        for (int i : {0, 1}) {
            char chunk[8];
            const ssize_t count = ::recv(i == 0 ? first : second, chunk, sizeof chunk, MSG_DONTWAIT);
            if (count > 0)
                answers[i].append(chunk, count);
        }
        // "ok" is the instance's first answer, that it has the request, which comes before any
        // outcome.
        return answers[0] == "ok" && answers[1] == "ok";
    }));

    // The quit is queued, so exec starts and returns at once. aboutToQuit is emitted then, after
    // the loop's last turn, and its slot sends "go" on the first connection.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    // Its event loop no longer runs what a request would start: whether or not its word came, each sender is told.
    EXPECT_TRUE(urls.empty());
    for (const int fd : {first, second}) {
        QByteArray outcome;
        char chunk[64];
        // Reads what is buffered without waiting; the socket is non-blocking, so the loop ends
        // once nothing is left.
        for (ssize_t count; (count = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            outcome.append(chunk, count);
        QDataStream in(outcome);
        // The outcome frame starts with a quint32 length and a qint8 kind; only the kind is
        // compared.
        quint32 length = 0;
        qint8 kind = -1;
        in >> length >> kind;
        EXPECT_EQ(kind, 2) << outcome.toHex().constData(); // quitting
        EXPECT_TRUE(closedByServer(fd));
        ::close(fd);
    }
    // Once the instance has quit, nothing takes requests at its path.
    EXPECT_FALSE(ApplicationModel::sendToRunningInstance(path, {"vellumo://scan"}));
}

TEST(ApplicationModel, TheSenderLearnsWhetherItsRequestWasCarriedOutAndWhyNot)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    ApplicationModel running(path);
    std::vector<QStringList> handled;
    // The handler sees every request; a returned string refuses the request with that text as the
    // reason, and nullopt means it was carried out.
    running.setHandler([&](const QStringList &request) -> std::optional<QString> {
        handled.push_back(request);
        if (request == QStringList{"vellumo://bogus"})
            return QString("no route for vellumo://bogus");
        return std::nullopt;
    });
    int activations = 0;
    QObject::connect(&running, &ApplicationModel::activationRequested, [&] { ++activations; });
    ASSERT_TRUE(running.listen());

    struct Case {
        QStringList request;
        ApplicationModel::Start start;
        QString refusal;
        int activations; // the window comes forward for what it did
    };
    // A refusal gives Start::Refused, the handler's text through refusal() and no activation; the
    // empty request still reaches the handler and brings the window forward.
    const Case cases[] = {
        {{"vellumo://scan"}, ApplicationModel::Start::HandedOver, "", 1},
        {{"vellumo://bogus"}, ApplicationModel::Start::Refused, "no route for vellumo://bogus", 0},
        {{}, ApplicationModel::Start::HandedOver, "", 1}, // a start without a URL: only forward
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.join(' ').toStdString());
        handled.clear();
        activations = 0;
        ApplicationModel newcomer(path);
        auto started = QtConcurrent::run([&] { return newcomer.start(c.request, generous); });
        ASSERT_TRUE(serveUntil([&] { return started.isFinished(); }));
        EXPECT_EQ(started.result(), c.start);
        EXPECT_EQ(newcomer.refusal(), c.refusal);
        // The handler ran exactly once for each start, with the request as it was sent.
        EXPECT_EQ(handled, std::vector<QStringList>{c.request});
        EXPECT_EQ(activations, c.activations);
    }

    // An intent opening the URL gets the same answer, and says why.
    auto opened = QtConcurrent::run(
        [&] { return ApplicationModel::openInInstance(path, "/bin/false", {"vellumo://bogus"}, generous); });
    ASSERT_TRUE(serveUntil([&] { return opened.isFinished(); }));
    // openInInstance meets the same refusal and returns false, and the handler's reason appears
    // among the sandbox's console lines.
    EXPECT_FALSE(opened.result());
    EXPECT_TRUE(sandbox.consoleLines().join('\n').contains("no route for vellumo://bogus"))
        << sandbox.consoleLines().join('\n').toStdString();
}

TEST(ApplicationModel, ANewcomerWaitsForAnInstanceThatIsEndingAndThenStartsAfresh)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    // An instance on its way out, writing what is pending: its socket gone, its lock still held.
    const int ending = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(ending, 0);
    // Each round takes the lock again before its newcomer starts, once for an empty request and
    // once for a URL.
    for (const QStringList &request : {QStringList{}, QStringList{"vellumo://scan"}}) {
        SCOPED_TRACE(request.join(' ').toStdString());
        ASSERT_EQ(::flock(ending, LOCK_EX), 0);
        ApplicationModel newcomer(path);
        // It ends long after the newcomer's wait for an answer.
        auto started = QtConcurrent::run([&] { return newcomer.claim(request, 100); });
        QThread::msleep(1000);
        ASSERT_EQ(::flock(ending, LOCK_UN), 0);
        started.waitForFinished();
        // Listening: once the lock is released, the newcomer becomes the instance itself instead
        // of giving up after its short wait.
        EXPECT_EQ(started.result(), ApplicationModel::Start::Listening);
    }
    ::close(ending);
}

TEST(ApplicationModel, AnInstanceListensWhateverTheLengthOfItsFolder)
{
    testing_support::Sandbox sandbox;
    // Longer than the name of a local socket may be.
    const QString folder = sandbox.runtimeFolder() + "/" + QString(120, 'f');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/instance";
    ApplicationModel running(path);
    std::vector<QString> urls;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    ASSERT_TRUE(running.listen());
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    // A socket file exists at the long path itself, as lstat shows.
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // A second model at the same long path finds the instance and cannot listen.
    EXPECT_FALSE(ApplicationModel(path).listen());
    EXPECT_TRUE(handOver(path, {"vellumo://scan"}));
    EXPECT_TRUE(serveUntil([&] { return !urls.empty(); }));
    EXPECT_EQ(urls, std::vector<QString>{"vellumo://scan"});
}

TEST(ApplicationModel, AnInstanceThatCannotListenLeavesTheLock)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.runtimeFolder() + "/instance";
    // Something no socket can replace has its name.
    ASSERT_TRUE(QDir().mkpath(path + "/in-the-way"));
    ApplicationModel deaf(path);
    // listen fails, since a folder with content is where the socket would be.
    EXPECT_FALSE(deaf.listen());

    const int fd = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock locks belong to each open, so this exclusive non-blocking lock from a second open
    // succeeds only if the failed instance let its lock go; otherwise the error text is printed.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
    ::close(fd);
}

TEST(ApplicationModel, ALockAnotherUserLeftInTheUsersFolderIsNotTheirs)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    ::chmod(QFile::encodeName(sandbox.path()).constData(), 0711);
    // The user's folder was open to all for a while, and another user made the lock in it and holds it. The user
    // may reach the folder through a link of their own.
    const QString folder = sandbox.path() + "/once-open";
    ASSERT_TRUE(QDir().mkdir(folder));
    // The second round reaches the same folder through a symbolic link of the user's own.
    ASSERT_TRUE(QFile::link(folder, sandbox.path() + "/linked"));
    for (const QString &way : {folder, sandbox.path() + "/linked"}) {
        SCOPED_TRACE(way.toStdString());
        // Each round starts with no lock file, so the other user creates it and owns it.
        QFile::remove(folder + "/instance.lock");
        // The folder is open to all only while the other user makes and locks the file, then set
        // back to 0700: the user's own folder with a foreign lock in it.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        QProcess holder;
        ASSERT_TRUE(testing_support::holdLockAsAnotherUser(holder, folder + "/instance.lock"))
            << holder.readAllStandardError().toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);

        ApplicationModel running(way + "/instance");
        // The instance listens even though another user holds a lock at its lock path.
        EXPECT_TRUE(running.listen());
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder + "/instance.lock").constData(), &status), 0);
        // The lock file now at that path belongs to this user, so the other user's file is not the
        // one in use.
        EXPECT_EQ(status.st_uid, ::geteuid());
        std::vector<QString> urls;
        QObject::connect(&running, &ApplicationModel::openURL,
                         [&](const URL &url) { urls.push_back(url.absoluteString()); });
        EXPECT_TRUE(handOver(way + "/instance", {"vellumo://scan"}));
        EXPECT_TRUE(serveUntil([&] { return !urls.empty(); }));
        EXPECT_EQ(urls, std::vector<QString>{"vellumo://scan"});
        // The holder is stopped only after the request went through, so its lock was held for the
        // whole round.
        holder.kill();
        holder.waitForFinished(generous);
    }
}

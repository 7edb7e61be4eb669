#include "ApplicationModel.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {
const QString shortcutFlag = QStringLiteral("--shortcut-item");
// Room for a request of the longest items, as the stream writes them (two bytes a character).
constexpr quint32 maxRequestSize = 8 * ApplicationModel::maxRequestLength;
// The instance's answer that it has the request, and the sender's word that it still waits for it. Then the
// instance's last word: a frame of the outcome and the reason.
constexpr char taken[] = "ok";
constexpr char carryOut[] = "go";
constexpr qsizetype wordSize = 2;
enum Outcome : qint8 { carriedOut = 0, refused = 1, quitting = 2 };
constexpr quint32 maxOutcomeSize = 4 * ApplicationModel::maxRequestLength;
// A sender that has given its word waits at least this long for the outcome, which follows at once.
constexpr int outcomeGraceMs = 5000;
// Connections served at once, and accepted but not yet served: past these the server stops accepting until some
// are done, so a flood of connections cannot take every file descriptor of the program.
constexpr int maxOpenConnections = 32;
constexpr int maxPendingConnections = 16;
constexpr int retryMilliseconds = 100;

// What a desktop gives a program it starts so that the program's window may take the focus: the startup id on X,
// the activation token on Wayland. Only short printable texts are handed on.
constexpr qsizetype maxTokenLength = 1024;
const char *const startupIdVariable = "DESKTOP_STARTUP_ID";
const char *const activationTokenVariable = "XDG_ACTIVATION_TOKEN";

QString validToken(const QString &token)
{
    const bool valid = token.size() <= maxTokenLength && std::all_of(token.begin(), token.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f;
    });
    return valid ? token : QString();
}

QByteArray encode(const QStringList &request)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << request << validToken(qEnvironmentVariable(startupIdVariable))
        << validToken(qEnvironmentVariable(activationTokenVariable));
    return bytes;
}

// The other end is a program of this user (the kernel's word, not the peer's).
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return 0;
    return status.st_ino;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

int remainingMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

bool fitsInSocketName(const QString &path)
{
    // The name with the zero that ends it, and the one Qt keeps for names outside the file system.
    return QFile::encodeName(path).size() + 2 <= qsizetype(sizeof(sockaddr_un::sun_path));
}

// A path too long for a socket's name is reached through its folder, opened: "/proc/self/fd/N/NAME" names the same
// socket in the same folder. -1 when the path fits as it is (or the folder cannot be opened).
int openSocketFolder(const QString &path)
{
    if (fitsInSocketName(path))
        return -1;
    return ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

QString socketName(const QString &path, int folderFd)
{
    return folderFd < 0 ? path : QStringLiteral("/proc/self/fd/%1/%2").arg(folderFd).arg(QFileInfo(path).fileName());
}

// The lock file, the user's own. One that another user made (in a folder that was once open to them) is never taken
// as held: where the folder is the user's own (reached as makePrivateFolder reaches it, through the user's links) it
// is removed and made anew. -1 with the reason otherwise.
int openOwnLock(const QString &path, QString *error)
{
    const QByteArray encoded = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid())
            return fd;
        const int openError = errno;
        if (fd >= 0)
            ::close(fd);
        const bool foreign = ::lstat(encoded.constData(), &status) == 0 && status.st_uid != ::geteuid();
        if (!foreign) {
            *error = QString::fromLocal8Bit(std::strerror(fd >= 0 ? EPERM : openError));
            return -1;
        }
        if (!isPrivateFolder(QFileInfo(path).path()) || ::unlink(encoded.constData()) != 0) {
            *error = QStringLiteral("it belongs to another user");
            return -1;
        }
    }
    *error = QStringLiteral("it belongs to another user");
    return -1;
}

// The program, in a session of its own so that it outlives the one starting it. It keeps none of the caller's
// streams, or a caller reading them to their end would wait for the window to close: its output is dropped and its
// errors go to the log (the user's alone), or are dropped too where there is none. -1 with errno set when it cannot
// start.
pid_t startProgram(const QString &program, const QString &log)
{
    const QByteArray logPath = log.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(log);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const QByteArray path = QFile::encodeName(program);
    char *const arguments[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = -1;
    const int error = program.contains(QLatin1Char('/'))
                          ? ::posix_spawn(&pid, path.constData(), &actions, &attributes, arguments, environ)
                          : ::posix_spawnp(&pid, path.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}


// The sender's end, on a bare socket: a program hands its request over before it has an event loop.
class SenderSocket {
public:
    ~SenderSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // False when nobody listens there.
    bool connect(const QString &path, const QDeadlineTimer &deadline)
    {
        const int folderFd = openSocketFolder(path);
        const auto closeFolder = qScopeGuard([folderFd] {
            if (folderFd >= 0)
                ::close(folderFd);
        });
        const QByteArray name = QFile::encodeName(socketName(path, folderFd));
        sockaddr_un address{};
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return false;
        for (;;) {
            if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                return true;
            // A full queue of connections: the instance is there, only busy.
            if (errno != EAGAIN || deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
    }

    bool peerIsThisUser() const
    {
        ucred credentials{};
        socklen_t length = sizeof credentials;
        return ::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
               credentials.uid == ::geteuid();
    }

    // False when the instance has closed its end for reading, or the time is over.
    bool send(const QByteArray &bytes, const QDeadlineTimer &deadline)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t count =
                ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0)
                sent += count;
            else if ((count < 0 && errno != EAGAIN && errno != EINTR) || !await(POLLOUT, deadline))
                return false;
        }
        return true;
    }

    enum class Read { Done, Closed, TimedOut };
    // Reads on to at least the size.
    Read receive(QByteArray &into, qsizetype size, const QDeadlineTimer &deadline)
    {
        while (into.size() < size) {
            char chunk[4096];
            const ssize_t count = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (count > 0)
                into.append(chunk, count);
            else if (count == 0 || (errno != EAGAIN && errno != EINTR))
                return Read::Closed;
            else if (!await(POLLIN, deadline))
                return Read::TimedOut;
        }
        return Read::Done;
    }

private:
    bool await(short events, const QDeadlineTimer &deadline) const
    {
        pollfd entry{m_fd, events, 0};
        int ready = 0;
        while ((ready = ::poll(&entry, 1, remainingMs(deadline))) < 0 && errno == EINTR) {
        }
        return ready > 0;
    }

    int m_fd = -1;
};

// The end of what a program wrote to its log, as ": ..." after a line of ours; empty when it wrote nothing.
QString lastWords(const QString &log)
{
    constexpr qint64 tail = 2048;
    QFile file(log);
    if (log.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    file.seek(std::max<qint64>(0, file.size() - tail));
    const QString words = QString::fromLocal8Bit(file.readAll()).trimmed();
    return words.isEmpty() ? QString() : QStringLiteral(": ") + words;
}

QByteArray frame(const QByteArray &payload)
{
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << quint32(payload.size());
    return framed + payload;
}

} // namespace

// What an instance knows of one connection.
struct ApplicationModel::Conversation {
    QPointer<QLocalSocket> socket;
    QByteArray received;
    QStringList request;
    QString startupId;
    QString activationToken;
    bool answered = false;
    bool finished = false; // its outcome told
};

ApplicationModel::ApplicationModel(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
    m_watch.setInterval(2000);
    connect(&m_watch, &QTimer::timeout, this, &ApplicationModel::watch);
}

ApplicationModel::~ApplicationModel()
{
    close();
}

void ApplicationModel::close()
{
    // From another thread while this one waits (the display gone): only the socket's name, the rest is the exit's.
    if (QThread::currentThread() != thread()) {
        if (m_server)
            QLocalServer::removeServer(m_serverName);
        return;
    }
    m_watch.stop();
    stopServer(); // removes the socket while the lock is still held
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

QString ApplicationModel::defaultServerName()
{
    const QString override = qEnvironmentVariable("VELLUMO_INSTANCE_NAME");
    return serverPath(override.isEmpty() ? QStringLiteral("instance") : override);
}

QString ApplicationModel::serverPath(const QString &name)
{
    const QString folder = userRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool ApplicationModel::sendToRunningInstance(const QString &serverName, const QStringList &request, int timeoutMs)
{
    return handOver(serverName, request, QDeadlineTimer(timeoutMs)) == HandOver::Taken;
}

ApplicationModel::HandOver ApplicationModel::handOver(const QString &serverName, const QStringList &request,
                                                      const QDeadlineTimer &deadline, QString *refusal)
{
    if (serverName.isEmpty() || std::any_of(request.begin(), request.end(),
                                            [](const QString &item) { return item.size() > maxRequestLength; }))
        return HandOver::NotTaken;
    SenderSocket socket;
    if (!socket.connect(serverName, deadline))
        return HandOver::NotTaken;
    if (!socket.peerIsThisUser()) {
        print(serverName + QStringLiteral(" belongs to another user; nothing was handed to it"));
        return HandOver::NotTaken;
    }
    // Sent once: from here on the request is waited for on this connection, never sent again. A stalled instance
    // finds it when it wakes; if the wait is over by then, the closed connection tells it to drop the request.
    QByteArray answer;
    if (!socket.send(frame(encode(request)), deadline))
        return HandOver::NotTaken;
    switch (socket.receive(answer, wordSize, deadline)) {
    case SenderSocket::Read::Done:
        break;
    case SenderSocket::Read::Closed: // a program on its way out, which took nothing
        return HandOver::NotTaken;
    case SenderSocket::Read::TimedOut:
        return HandOver::Unanswered;
    }
    if (!answer.startsWith(taken))
        return HandOver::NotTaken;
    answer.remove(0, wordSize);
    // The instance carries the request out on this word, and says at once what came of it. A word it could not
    // read (it is quitting) is answered all the same.
    const QDeadlineTimer outcomeBy = std::max(deadline, QDeadlineTimer(outcomeGraceMs));
    socket.send(QByteArray(carryOut, wordSize), outcomeBy);
    quint32 length = 0;
    auto read = socket.receive(answer, 4, outcomeBy);
    if (read == SenderSocket::Read::Done) {
        QDataStream(answer) >> length;
        read = length > maxOutcomeSize ? SenderSocket::Read::Closed : socket.receive(answer, 4 + length, outcomeBy);
    }
    if (read == SenderSocket::Read::TimedOut)
        return HandOver::Unanswered;
    if (read == SenderSocket::Read::Closed)
        return HandOver::NotTaken;
    QDataStream in(answer.mid(4, length));
    qint8 outcome = refused;
    QString reason;
    in >> outcome >> reason;
    if (in.status() != QDataStream::Ok || outcome == quitting)
        return HandOver::NotTaken;
    if (outcome == carriedOut)
        return HandOver::Taken;
    if (refusal)
        *refusal = reason;
    return HandOver::Refused;
}

bool ApplicationModel::lockHeldElsewhere(const QString &serverName)
{
    if (serverName.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(serverName + QStringLiteral(".lock")).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // and with it the shared lock, when it was taken
    return held;
}

bool ApplicationModel::openInInstance(const QString &serverName, const QString &program, const QStringList &request,
                                      int waitMs)
{
    QDeadlineTimer answering(waitMs);
    const QDeadlineTimer ending(waitMs + endingWaitMs);
    const QString what = request.join(QLatin1Char(' '));
    const QString name = QFileInfo(program).fileName();
    const QString log = serverName.isEmpty() ? QString() : serverName + QStringLiteral(".log");
    pid_t started = -1;
    for (;;) {
        QString refusal;
        switch (handOver(serverName, request, answering, &refusal)) {
        case HandOver::Taken:
            return true;
        case HandOver::Refused:
            print(QStringLiteral("%1 did not carry out %2: %3").arg(name, what, refusal));
            return false;
        case HandOver::Unanswered:
            print(QStringLiteral("The running %1 did not take %2 in time").arg(name, what));
            return false;
        case HandOver::NotTaken:
            break;
        }
        if (started < 0) {
            started = startProgram(program, log);
            if (started < 0) {
                print(QStringLiteral("Could not start %1: %2").arg(program, systemError()));
                return false;
            }
        } else if (started > 0) {
            int status = 0;
            if (::waitpid(started, &status, WNOHANG) == started) {
                // One that handed itself to another instance ends well; the request then goes to that one, or to one
                // started again when that one has ended meanwhile.
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                    print(QStringLiteral("%1 ended before it took %2").arg(program, what) + lastWords(log));
                    return false;
                }
                started = -1;
            }
        }
        // An instance that is ending (its lock held, nobody listening) is waited for; the time to answer counts from
        // when the next one listens.
        const bool ended = lockHeldElsewhere(serverName);
        if (ended)
            answering = QDeadlineTimer(waitMs);
        if ((ended ? ending : answering).hasExpired()) {
            print(QStringLiteral("No %1 took %2 in time").arg(name, what));
            return false;
        }
        QThread::msleep(retryMilliseconds);
    }
}

bool ApplicationModel::listen()
{
    return hold() == Holding::Listening;
}

ApplicationModel::Start ApplicationModel::start(const QStringList &request, int waitMs)
{
    const Start claimed = claim(request, waitMs);
    if (claimed == Start::Listening && !listen())
        return Start::Failed;
    return claimed;
}

ApplicationModel::Start ApplicationModel::claim(const QStringList &request, int waitMs)
{
    m_refusal.clear();
    QDeadlineTimer answering(waitMs);
    const QDeadlineTimer ending(waitMs + endingWaitMs);
    for (;;) {
        switch (handOver(m_serverName, request, answering, &m_refusal)) {
        case HandOver::Taken:
            return Start::HandedOver;
        case HandOver::Refused:
            return Start::Refused;
        case HandOver::Unanswered:
            return Start::AlreadyRunning;
        case HandOver::NotTaken:
            break;
        }
        switch (lock()) {
        case Holding::Listening:
            return Start::Listening;
        case Holding::Failed:
            return Start::Failed;
        case Holding::HeldElsewhere:
            break;
        }
        // Held, and nobody took the request: the instance is starting, or ending (its socket gone while it writes
        // what is pending). An ending one is waited for, and this program starts afresh once it has gone.
        answering = QDeadlineTimer(waitMs);
        if (ending.hasExpired())
            return Start::AlreadyRunning;
        QThread::msleep(retryMilliseconds);
    }
}

ApplicationModel::Holding ApplicationModel::lock()
{
    if (m_lockFd >= 0)
        return Holding::Listening;
    if (m_serverName.isEmpty()) {
        print(QStringLiteral("No folder of this user's own for the single-instance socket"));
        return Holding::Failed;
    }
    const QByteArray lockPath = QFile::encodeName(m_serverName + QStringLiteral(".lock"));
    QString error;
    const int fd = openOwnLock(QFile::decodeName(lockPath), &error);
    if (fd < 0) {
        print(QStringLiteral("Could not open ") + QFile::decodeName(lockPath) + QStringLiteral(": ") + error);
        return Holding::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const bool held = errno == EWOULDBLOCK;
        if (!held)
            print(QStringLiteral("Could not lock ") + QFile::decodeName(lockPath) + QStringLiteral(": ") + systemError());
        ::close(fd);
        return held ? Holding::HeldElsewhere : Holding::Failed;
    }
    m_lockFd = fd;
    return Holding::Listening;
}

ApplicationModel::Holding ApplicationModel::hold()
{
    const Holding held = lock();
    if (held != Holding::Listening)
        return held;
    if (m_server || startServer())
        return Holding::Listening;
    // A deaf instance must not keep a newcomer waiting for it.
    ::close(m_lockFd);
    m_lockFd = -1;
    return Holding::Failed;
}

void ApplicationModel::stopServer()
{
    delete m_server; // removes the socket, through the folder where it is reached so
    m_server = nullptr;
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

bool ApplicationModel::startServer()
{
    stopServer();
    // Under the lock, whatever has the socket's name was left by an instance that ended.
    QLocalServer::removeServer(m_serverName);
    m_folderFd = openSocketFolder(m_serverName);
    auto *server = new QLocalServer(this);
    server->setMaxPendingConnections(maxPendingConnections);
    if (!server->listen(socketName(m_serverName, m_folderFd))) {
        if (!m_lossReported)
            print(QStringLiteral("Could not listen on ") + m_serverName + QStringLiteral(": ") + server->errorString());
        m_lossReported = true;
        delete server;
        stopServer();
        return false;
    }
    m_server = server;
    m_socketInode = inodeOf(m_serverName);
    // Made before the application object, the instance learns of the quit once it listens.
    if (!m_followsQuit && QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ApplicationModel::stopServing);
        m_followsQuit = true;
    }
    m_lossReported = false;
    connect(m_server, &QLocalServer::newConnection, this, &ApplicationModel::onNewConnection);
    m_watch.start();
    return true;
}

void ApplicationModel::watch()
{
    if (m_server && m_server->isListening() && inodeOf(m_serverName) == m_socketInode)
        return;
    if (m_server && !m_lossReported) {
        print(QStringLiteral("The single-instance socket was lost; listening again"));
        m_lossReported = true;
    }
    startServer();
}

void ApplicationModel::onNewConnection()
{
    while (m_server && m_openConnections < maxOpenConnections) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            return;
        if (!peerIsThisUser(*socket)) {
            print(QStringLiteral("Refused a connection from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void ApplicationModel::serve(QLocalSocket *socket)
{
    ++m_openConnections;
    auto conversation = std::make_shared<Conversation>();
    conversation->socket = socket;
    m_conversations.push_back(conversation);
    connect(socket, &QObject::destroyed, this, [this, ended = conversation.get()] {
        --m_openConnections;
        std::erase_if(m_conversations, [ended](const auto &c) { return c.get() == ended; });
        QMetaObject::invokeMethod(this, &ApplicationModel::onNewConnection, Qt::QueuedConnection);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, conversation] {
        if (!conversation->socket)
            return;
        conversation->received += conversation->socket->readAll();
        converse(*conversation);
    });
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [this, conversation] {
        stopTaking(*conversation);
        converse(*conversation);
        end(*conversation);
    });
    idle->start(m_idleTimeout);
}

void ApplicationModel::converse(Conversation &c)
{
    if (!c.socket)
        return;
    if (!c.answered) {
        if (c.received.size() < 4)
            return;
        quint32 length = 0;
        QDataStream(c.received) >> length;
        if (length > maxRequestSize) {
            end(c);
            return;
        }
        if (quint32(c.received.size()) < 4 + length)
            return;
        // A program on its way out takes no new request; the sender, left without an answer, tries again.
        if (m_stopped) {
            end(c);
            return;
        }
        QDataStream in(c.received.mid(4, length));
        in >> c.request >> c.startupId >> c.activationToken;
        c.startupId = validToken(c.startupId);
        c.activationToken = validToken(c.activationToken);
        c.received.remove(0, 4 + length);
        c.answered = true;
        c.socket->write(taken);
        c.socket->flush();
    }
    // Carried out only on the sender's word: a sender that stopped waiting has closed its end instead.
    if (c.finished || c.received.size() < wordSize)
        return;
    if (!c.received.startsWith(carryOut)) {
        c.finished = true;
        c.socket->disconnectFromServer();
        return;
    }
    // A program on its way out carries nothing out: its event loop no longer runs what a request starts.
    if (m_stopped) {
        answer(c, quitting, QString());
        return;
    }
    const std::optional<QString> refusal = deliver(c.request);
    // The window comes forward for what it did, not for what it turned down.
    if (!refusal)
        emit activationRequested(c.startupId, c.activationToken);
    answer(c, refusal ? refused : carriedOut, refusal.value_or(QString()));
}

void ApplicationModel::answer(Conversation &c, qint8 outcome, const QString &reason)
{
    c.finished = true;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << outcome << reason.left(maxRequestLength);
    c.socket->write(frame(payload));
    c.socket->flush();
    c.socket->disconnectFromServer();
}

void ApplicationModel::stopTaking(Conversation &c)
{
    if (!c.socket)
        return;
    // What the sender wrote before this point still counts; a word it writes after it fails on its side.
    const int fd = int(c.socket->socketDescriptor());
    ::shutdown(fd, SHUT_RD);
    c.received += c.socket->readAll();
    char chunk[4096];
    for (ssize_t count; (count = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
        c.received.append(chunk, count);
}

void ApplicationModel::end(Conversation &c)
{
    if (!c.socket)
        return;
    c.socket->abort();
    c.socket->deleteLater();
}

void ApplicationModel::stopServing()
{
    m_stopped = true;
    m_watch.stop();
    // Every sender that has been told the instance has its request learns that it was not carried out, whether or
    // not its word came; the others find their connection closed. Either tries again, and waits for the end.
    const auto conversations = m_conversations;
    for (const auto &c : conversations) {
        stopTaking(*c);
        if (c->socket && c->answered && !c->finished)
            answer(*c, quitting, QString());
        end(*c);
    }
    stopServer();
}

QStringList ApplicationModel::requestFromArguments(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == shortcutFlag && i + 1 < arguments.size())
            return {shortcutFlag, arguments[i + 1]};
        if (!arguments[i].startsWith(QLatin1String("--")) && !arguments[i].isEmpty())
            return {arguments[i]};
    }
    return {};
}

std::optional<QString> ApplicationModel::deliver(const QStringList &request)
{
    if (m_handler)
        return m_handler(request);
    if (request.size() == 2 && request[0] == shortcutFlag) {
        emit performShortcutItem(request[1]);
        return std::nullopt;
    }
    if (request.size() != 1)
        return std::nullopt;
    if (auto url = URL::fromString(request[0]))
        emit openURL(*url);
    return std::nullopt;
}

} // namespace platform

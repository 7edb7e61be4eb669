#include "ApplicationModel.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"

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
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {
const QString shortcutFlag = QStringLiteral("--shortcut-item");
// Room for a request of the longest items, as the stream writes them (two bytes a character).
constexpr quint32 maxRequestSize = 8 * ApplicationModel::maxRequestLength;
// The instance's answer that it has the request, and the sender's word that it still waits for it.
constexpr char taken[] = "ok";
constexpr char carryOut[] = "go";
constexpr qsizetype wordSize = 2;
// Connections served at once, and accepted but not yet served: past these the server stops accepting until some
// are done, so a flood of connections cannot take every file descriptor of the program.
constexpr int maxOpenConnections = 32;
constexpr int maxPendingConnections = 16;
constexpr int retryMilliseconds = 100;

QByteArray encode(const QStringList &request)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << request;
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

// What an instance knows of one connection.
struct Conversation {
    QByteArray received;
    QStringList request;
    bool answered = false;
    bool carriedOut = false;
};

} // namespace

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
                                                      const QDeadlineTimer &deadline)
{
    if (serverName.isEmpty() || std::any_of(request.begin(), request.end(),
                                            [](const QString &item) { return item.size() > maxRequestLength; }))
        return HandOver::NotTaken;
    const int folderFd = openSocketFolder(serverName);
    const auto closeFolder = qScopeGuard([folderFd] {
        if (folderFd >= 0)
            ::close(folderFd);
    });
    QLocalSocket socket;
    socket.connectToServer(socketName(serverName, folderFd));
    if (!socket.waitForConnected(remainingMs(deadline)))
        return HandOver::NotTaken;
    if (!peerIsThisUser(socket)) {
        print(serverName + QStringLiteral(" belongs to another user; nothing was handed to it"));
        return HandOver::NotTaken;
    }
    const QByteArray payload = encode(request);
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << quint32(payload.size());
    framed.append(payload);
    // Sent once: from here on the request is waited for on this connection, never sent again. A stalled instance
    // finds it when it wakes; if the wait is over by then, the closed connection tells it to drop the request.
    socket.write(framed);
    QByteArray answer;
    while (socket.bytesToWrite() > 0 || answer.size() < wordSize) {
        const bool progressed = socket.bytesToWrite() > 0 ? socket.waitForBytesWritten(remainingMs(deadline))
                                                          : socket.waitForReadyRead(remainingMs(deadline));
        if (!progressed)
            return socket.state() == QLocalSocket::ConnectedState ? HandOver::Unanswered : HandOver::NotTaken;
        answer += socket.readAll();
    }
    if (!answer.startsWith(taken))
        return HandOver::NotTaken;
    // The instance carries the request out on this word; a send that fails means it never will.
    return ::send(int(socket.socketDescriptor()), carryOut, wordSize, MSG_NOSIGNAL) == wordSize ? HandOver::Taken
                                                                                                  : HandOver::NotTaken;
}

bool ApplicationModel::listen()
{
    return hold() == Holding::Listening;
}

ApplicationModel::Start ApplicationModel::start(const QStringList &request, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (!request.isEmpty()) {
            switch (handOver(m_serverName, request, deadline)) {
            case HandOver::Taken:
                return Start::HandedOver;
            case HandOver::Unanswered:
                return Start::AlreadyRunning;
            case HandOver::NotTaken:
                break;
            }
        }
        switch (hold()) {
        case Holding::Listening:
            return Start::Listening;
        case Holding::Failed:
            return Start::Failed;
        case Holding::HeldElsewhere:
            break;
        }
        if (request.isEmpty() || deadline.hasExpired())
            return Start::AlreadyRunning;
        QThread::msleep(retryMilliseconds);
    }
}

ApplicationModel::Holding ApplicationModel::hold()
{
    if (m_lockFd >= 0)
        return m_server || startServer() ? Holding::Listening : Holding::Failed;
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
    if (startServer())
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
    connect(socket, &QObject::destroyed, this, [this] {
        --m_openConnections;
        QMetaObject::invokeMethod(this, &ApplicationModel::onNewConnection, Qt::QueuedConnection);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto conversation = std::make_shared<Conversation>();
    QPointer<QLocalSocket> guard(socket);
    const auto converse = [this, guard, conversation] {
        Conversation &c = *conversation;
        if (!c.answered) {
            if (c.received.size() < 4)
                return;
            quint32 length = 0;
            QDataStream(c.received) >> length;
            if (length > maxRequestSize) {
                guard->abort();
                guard->deleteLater();
                return;
            }
            if (quint32(c.received.size()) < 4 + length)
                return;
            QDataStream in(c.received.mid(4, length));
            in >> c.request;
            c.received.remove(0, 4 + length);
            c.answered = true;
            guard->write(taken);
            guard->flush();
        }
        // Carried out only on the sender's word: a sender that stopped waiting has closed its end instead.
        if (c.carriedOut || c.received.size() < wordSize)
            return;
        c.carriedOut = c.received.startsWith(carryOut);
        guard->disconnectFromServer();
        if (c.carriedOut)
            deliver(c.request);
    };
    connect(socket, &QLocalSocket::readyRead, this, [guard, conversation, converse] {
        if (!guard)
            return;
        conversation->received += guard->readAll();
        converse();
    });
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [guard, conversation, converse] {
        if (!guard)
            return;
        // What the sender wrote before this point still counts; a word it writes after it fails on its side.
        const int fd = int(guard->socketDescriptor());
        ::shutdown(fd, SHUT_RD);
        conversation->received += guard->readAll();
        char chunk[4096];
        for (ssize_t count; (count = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            conversation->received.append(chunk, count);
        converse();
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    });
    idle->start(m_idleTimeout);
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

void ApplicationModel::deliver(const QStringList &request)
{
    if (request.size() == 2 && request[0] == shortcutFlag) {
        emit performShortcutItem(request[1]);
        return;
    }
    if (request.size() != 1)
        return;
    if (auto url = URL::fromString(request[0]))
        emit openURL(*url);
}

} // namespace platform

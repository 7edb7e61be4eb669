#include "ApplicationModel.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
const QString shortcutFlag = QStringLiteral("--shortcut-item");
constexpr quint32 maxRequestSize = 64 * 1024;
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
    delete m_server; // removes the socket while the lock is still held
    if (m_lockFd >= 0)
        ::close(m_lockFd);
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
    if (serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!peerIsThisUser(socket)) {
        print(serverName + QStringLiteral(" belongs to another user; nothing was handed to it"));
        return false;
    }
    const QByteArray payload = encode(request);
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << quint32(payload.size());
    framed.append(payload);
    socket.write(framed);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The instance answers once it has taken the request.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.readAll().startsWith("ok");
}

bool ApplicationModel::listen()
{
    return hold() == Holding::Listening;
}

ApplicationModel::Start ApplicationModel::start(const QStringList &request, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (!request.isEmpty() && sendToRunningInstance(m_serverName, request))
            return Start::HandedOver;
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
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        print(QStringLiteral("Could not open ") + QFile::decodeName(lockPath) + QStringLiteral(": ") + systemError());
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
    return startServer() ? Holding::Listening : Holding::Failed;
}

bool ApplicationModel::startServer()
{
    delete m_server;
    m_server = nullptr;
    // Under the lock, whatever has the socket's name was left by an instance that ended.
    QLocalServer::removeServer(m_serverName);
    auto *server = new QLocalServer(this);
    server->setMaxPendingConnections(maxPendingConnections);
    if (!server->listen(m_serverName)) {
        if (!m_lossReported)
            print(QStringLiteral("Could not listen on ") + m_serverName + QStringLiteral(": ") + server->errorString());
        m_lossReported = true;
        delete server;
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
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    idle->start(m_idleTimeout);
    auto buffer = std::make_shared<QByteArray>();
    QPointer<QLocalSocket> guard(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, guard, buffer] {
        if (!guard)
            return;
        buffer->append(guard->readAll());
        if (buffer->size() < 4)
            return;
        quint32 length = 0;
        {
            QDataStream in(*buffer);
            in >> length;
        }
        if (length > maxRequestSize) {
            guard->abort();
            guard->deleteLater();
            return;
        }
        if (quint32(buffer->size()) < 4 + length)
            return;
        QStringList request;
        QDataStream in(buffer->mid(4, length));
        in >> request;
        guard->write("ok");
        guard->flush();
        guard->disconnectFromServer();
        deliver(request);
    });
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

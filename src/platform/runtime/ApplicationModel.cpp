#include "ApplicationModel.h"

#include "platform/foundation/Console.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace platform {
namespace {
const QString shortcutFlag = QStringLiteral("--shortcut-item");

QByteArray encode(const QStringList &request)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << request;
    return bytes;
}
} // namespace

ApplicationModel::ApplicationModel(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

ApplicationModel::~ApplicationModel() = default;

QString ApplicationModel::defaultServerName()
{
    const QString override = qEnvironmentVariable("VELLUMO_INSTANCE_NAME");
    if (!override.isEmpty())
        return override;
    return QStringLiteral("vellumo-%1").arg(::getuid());
}

bool ApplicationModel::sendToRunningInstance(const QString &serverName, const QStringList &request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
    if (m_server)
        return true;
    // Listening with access options replaces an existing socket silently, so ask first whether anyone answers.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    QLocalServer::removeServer(m_serverName); // what a crashed instance left behind
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        print(QStringLiteral("Could not listen on ") + m_serverName + QStringLiteral(": ") + server->errorString());
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &ApplicationModel::onNewConnection);
    return true;
}

void ApplicationModel::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
            if (length > 64 * 1024) {
                guard->abort();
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

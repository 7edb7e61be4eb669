/*
 * Runs a private dbus-daemon from a permissive configuration written into `m_dir`, reads the
 * address it prints, and hands out named QDBusConnections to it. A failure at any step leaves its
 * reason in `m_error`, and the constructor stops there. The destructor disconnects each named
 * connection before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace testing_support {

namespace {

// Anyone on the bus may own any name and talk to anyone; there are no service folders to start programs from.
constexpr char configuration[] = R"(<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>)";

} // namespace

PrivateBus::PrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed (tools/install-deps installs it)");
        return;
    }
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration) < 0) {
        m_error = QStringLiteral("cannot write ") + config.fileName();
        return;
    }
    config.close();
    // "--nofork" keeps the daemon as this QProcess's own child, so it can be terminated;
    // "--print-address=1" writes the bus address to its standard output.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString() + QLatin1Char(' ') +
                  QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    // Only the first line is read: the address printed by "--print-address".
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon printed no address");
}

PrivateBus::~PrivateBus()
{
    // Connections are closed while the daemon still runs.
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // Each name is recorded once, so the destructor disconnects it once however often it is asked
    // for.
    if (!m_connections.contains(name))
        m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace testing_support

#pragma once

#include "platform/foundation/URL.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace platform {

// One running application per user session. A second start hands its URL or quick-action type to the running
// instance over a local socket and ends; the first instance delivers them as signals.
class ApplicationModel : public QObject {
    Q_OBJECT
public:
    explicit ApplicationModel(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~ApplicationModel() override;

    static QString defaultServerName();

    // Tries to hand the request to a running instance; true when one took it.
    static bool sendToRunningInstance(const QString &serverName, const QStringList &request, int timeoutMs = 2000);

    // Starts listening; false when another instance already listens.
    bool listen();

    // Handles a command line of this program as a request ("URL" or "--shortcut-item TYPE").
    void deliver(const QStringList &request);

    // Turns a command line into a request; empty when there is nothing to hand over.
    static QStringList requestFromArguments(const QStringList &arguments);

signals:
    void openURL(const platform::URL &url);
    void performShortcutItem(const QString &type);

private:
    void onNewConnection();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

} // namespace platform

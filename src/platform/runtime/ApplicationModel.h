#pragma once

#include "platform/foundation/URL.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One running application per user. The instance holds a lock beside its socket for as long as it listens; a second
// start hands its URL or quick-action type to the running instance over the socket and ends, and the instance
// delivers them as signals. Only programs of the same user are heard or answered. A request is carried out at most
// once: the instance answers that it has it, and carries it out only when the sender, still waiting, says so.
class ApplicationModel : public QObject {
    Q_OBJECT
public:
    // The longest URL or quick-action type handed over, in characters.
    static constexpr int maxRequestLength = 65536;

    explicit ApplicationModel(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~ApplicationModel() override;

    // The instance's socket: $VELLUMO_INSTANCE_NAME, else "instance", in the user's runtime folder; empty when the
    // user has no private folder for it.
    static QString defaultServerName();
    static QString serverPath(const QString &name);

    // Tries to hand the request to a running instance of the same user within the time; true when one took it.
    static bool sendToRunningInstance(const QString &serverName, const QStringList &request, int timeoutMs = 2000);

    // Hands the request over as a second start of the program does, starting the program when no instance runs, and
    // waits up to waitMs for the answer: true when an instance took it. Why not is said on the console, where the
    // program started says its own reasons too.
    static bool openInInstance(const QString &serverName, const QString &program, const QStringList &request,
                               int waitMs = 20000);

    // Takes the instance and listens; false when another instance holds it or the socket cannot be made (then the
    // lock is left to whoever can listen).
    bool listen();

    enum class Start {
        Listening,      // this program is the instance now
        HandedOver,     // the running instance took the request
        AlreadyRunning, // another instance holds it (and did not take the request in time, when there was one)
        Failed,         // no socket could be made (on the console)
    };
    // A start of the program: the request goes to the running instance, whose lock a newcomer never breaks. While
    // that instance is starting or ending, the hand-over is tried again for up to waitMs; a request the instance has
    // been sent is only waited for, up to then, never sent again.
    Start start(const QStringList &request, int waitMs = 20000);

    // Stops listening: the socket is removed while the lock is still held, then the lock goes (as at the end). From
    // another thread, only the socket is removed.
    void close();

    // Handles a command line of this program as a request ("URL" or "--shortcut-item TYPE").
    void deliver(const QStringList &request);

    // Turns a command line into a request; empty when there is nothing to hand over.
    static QStringList requestFromArguments(const QStringList &arguments);

    // A connection that has not handed over its request within this time is closed.
    void setIdleTimeout(int milliseconds) { m_idleTimeout = milliseconds; }
    // How often the instance looks whether it still listens (Qt stops a server whose accept fails, as when the
    // program runs out of file descriptors, and removes its socket).
    void setWatchInterval(int milliseconds) { m_watch.setInterval(milliseconds); }

signals:
    void openURL(const platform::URL &url);
    void performShortcutItem(const QString &type);
    // A request from another program is about to be carried out: the window should come forward, with the tokens
    // that program was given to let it (either may be empty).
    void activationRequested(const QString &startupId, const QString &activationToken);

private:
    enum class HandOver {
        Taken,
        NotTaken,   // nobody took it, and nobody will: it may be sent again
        Unanswered, // sent, and no answer came in time: the instance drops it
    };
    static HandOver handOver(const QString &serverName, const QStringList &request, const QDeadlineTimer &deadline);

    enum class Holding { Listening, HeldElsewhere, Failed };
    Holding hold();
    bool startServer();
    void stopServer();
    void watch();
    void onNewConnection();
    void serve(QLocalSocket *socket);
    // Ends the conversations as the application quits: carries out every request whose sender has said to, tells
    // every other sender that it was not taken, and stops listening.
    void stopServing();
    struct Conversation;
    void converse(Conversation &conversation);
    void stopTaking(Conversation &conversation);
    void end(Conversation &conversation);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    int m_lockFd = -1;
    int m_folderFd = -1; // the socket's folder, while the socket is reached through it
    ino_t m_socketInode = 0;
    int m_openConnections = 0;
    int m_idleTimeout = 5000;
    bool m_lossReported = false;
    bool m_stopped = false;
    std::vector<std::shared_ptr<Conversation>> m_conversations; // in the order they came
    QTimer m_watch;
};

} // namespace platform

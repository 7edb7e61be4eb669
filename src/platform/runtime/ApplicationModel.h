#pragma once

#include "platform/foundation/URL.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One running application per user. The instance holds a lock beside its socket for as long as it listens; a second
// start hands its URL or quick-action type to the running instance over the socket and ends, and the instance
// carries them out. Only programs of the same user are heard or answered. A request is carried out at most once: the
// instance answers that it has it, carries it out only when the sender, still waiting, says so, and then tells the
// sender whether it was carried out or why not. An empty request only brings the instance forward.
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

    // How long a newcomer waits for an instance that is ending (its socket gone, its lock held while it writes what
    // is pending), on top of the time it waits for an answer.
    static constexpr int endingWaitMs = 60000;

    // Tries to hand the request to a running instance of the same user within the time; true when one carried it
    // out.
    static bool sendToRunningInstance(const QString &serverName, const QStringList &request, int timeoutMs = 2000);

    // Hands the request over as a second start of the program does, starting the program when no instance runs, and
    // waits up to waitMs for the answer (and for an instance that is ending, up to endingWaitMs more): true when an
    // instance carried it out. Why not is said on the console. The program started keeps none of the caller's
    // streams: its errors go to "<socket>.log" beside the socket.
    static bool openInInstance(const QString &serverName, const QString &program, const QStringList &request,
                               int waitMs = 20000);

    // Takes the instance and listens; false when another instance holds it or the socket cannot be made (then the
    // lock is left to whoever can listen).
    bool listen();

    enum class Start {
        Listening,      // this program is the instance now
        HandedOver,     // the running instance carried the request out
        Refused,        // the running instance did not carry it out (why: refusal())
        AlreadyRunning, // another instance holds it and did not answer in time
        Failed,         // no socket could be made (on the console)
    };
    // A start of the program: the request (an empty one too) goes to the running instance, whose lock a newcomer
    // never breaks. While that instance is starting, the hand-over is tried again for up to waitMs; while it is
    // ending, for up to endingWaitMs more, and then this program starts afresh. A request the instance has been sent
    // is only waited for, never sent again.
    Start start(const QStringList &request, int waitMs = 20000);
    // The same without listening yet, so that it needs no event loop: a program hands its request over before its
    // GUI starts, and listens once it has one.
    Start claim(const QStringList &request, int waitMs = 20000);
    // This program holds the instance (claimed, or listening).
    bool claimed() const { return m_lockFd >= 0; }
    // Why the running instance did not carry out the last request this one handed it.
    QString refusal() const { return m_refusal; }

    // Stops listening: the socket is removed while the lock is still held, then the lock goes (as at the end). From
    // another thread, only the socket is removed.
    void close();

    // Carries a request out: nothing when it was, else why not (told to its sender). Without one, the signals below
    // carry every request out.
    using Handler = std::function<std::optional<QString>(const QStringList &request)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Handles a command line of this program as a request ("URL" or "--shortcut-item TYPE"): nothing when it was
    // carried out, else why not.
    std::optional<QString> deliver(const QStringList &request);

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
        Taken,      // carried out
        Refused,    // not carried out, with the instance's reason
        NotTaken,   // nobody listens, or the instance is quitting: it may be sent again
        Unanswered, // sent, and no answer came in time: the instance drops it
    };
    static HandOver handOver(const QString &serverName, const QStringList &request, const QDeadlineTimer &deadline,
                             QString *refusal = nullptr);
    // Another program holds the instance's lock.
    static bool lockHeldElsewhere(const QString &serverName);

    enum class Holding { Listening, HeldElsewhere, Failed };
    Holding lock();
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
    void answer(Conversation &conversation, qint8 outcome, const QString &reason);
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
    bool m_followsQuit = false;
    QString m_refusal;
    Handler m_handler;
    std::vector<std::shared_ptr<Conversation>> m_conversations; // in the order they came
    QTimer m_watch;
};

} // namespace platform

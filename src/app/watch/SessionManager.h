#pragma once

#include "platform/services/WatchSession.h"

#include <QObject>

#include <memory>

namespace app {

// Pushes the favourites to the paired watch as its application context: one key "json", the favourites largest
// orderIndex first.
class SessionManager : public QObject, public platform::WCSessionDelegate {
    Q_OBJECT

public:
    // The instance of the process, made on first use from any thread.
    static SessionManager &shared();
    // Tests give each case its own: the replacement, or with none a fresh one at the next shared().
    static void resetShared(std::shared_ptr<SessionManager> replacement = nullptr);

    // Takes the default session and activates it when the platform supports watches.
    SessionManager();
    ~SessionManager() override;

    platform::WCSession *session() const { return m_session; }
    void setSession(platform::WCSession *session) { m_session = session; }

    Q_INVOKABLE void syncFavoritesToWatch();

    void activationDidComplete(platform::WCSession &, int, const QString &) override {}
    void sessionDidBecomeInactive(platform::WCSession &) override {}
    void sessionDidDeactivate(platform::WCSession &) override {}

private:
    platform::WCSession *m_session = nullptr;
};

} // namespace app

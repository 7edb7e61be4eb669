#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class WCSession;

// Told of the session's activation and deactivation, on the main queue.
class WCSessionDelegate {
public:
    virtual ~WCSessionDelegate() = default;
    virtual void activationDidComplete(WCSession &session, int activationState, const QString &error) = 0;
    virtual void sessionDidBecomeInactive(WCSession &session) = 0;
    virtual void sessionDidDeactivate(WCSession &session) = 0;
};

// The session with a paired watch. Here a companion is "paired" when its folder exists in the app group
// ("WatchCompanion"), and the application context is written there as JSON ("applicationContext.json"), replaced
// atomically; byte values are written as base64 text.
class WCSession {
public:
    enum ActivationState { notActivated = 0, inactive = 1, activated = 2 };

    // Where the session's state lives: the companion folder, or a recorder in tests.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool isSupported() const = 0;
        virtual bool isPaired() const = 0;
        // The error's description when the context cannot be delivered.
        virtual std::optional<QString> deliver(const QVariantMap &applicationContext) = 0;
    };

    static bool isSupported();
    static WCSession &defaultSession();
    static std::shared_ptr<Backend> setBackend(std::shared_ptr<Backend> backend);

    void setDelegate(WCSessionDelegate *delegate);
    WCSessionDelegate *delegate() const;
    // Activates at once and tells the delegate on the next main-queue turn.
    void activate();
    ActivationState activationState() const;
    bool isPaired() const;

    // Replaces the context the watch receives; refused (with the error's description) before activation.
    std::optional<QString> updateApplicationContext(const QVariantMap &applicationContext);
    QVariantMap applicationContext() const;

    // Tests start from a session that was never activated.
    void resetForTesting();

private:
    WCSession() = default;
    mutable std::mutex m_mutex;
    WCSessionDelegate *m_delegate = nullptr;
    ActivationState m_state = notActivated;
    QVariantMap m_context;
};

// The desktop backend: the companion's folder in the app-group container.
class WatchCompanionFolder : public WCSession::Backend {
public:
    static QString folderName() { return QStringLiteral("WatchCompanion"); }
    static QString contextFileName() { return QStringLiteral("applicationContext.json"); }

    bool isSupported() const override { return true; }
    bool isPaired() const override;
    std::optional<QString> deliver(const QVariantMap &applicationContext) override;
    static QByteArray encode(const QVariantMap &applicationContext);
};

// Keeps what would reach the watch (tests).
class WatchSessionRecorder : public WCSession::Backend {
public:
    bool isSupported() const override { return supported; }
    bool isPaired() const override { return paired; }
    std::optional<QString> deliver(const QVariantMap &applicationContext) override;

    bool supported = true;
    bool paired = true;
    std::optional<QString> refusal;
    std::vector<QVariantMap> delivered;
};

} // namespace platform

#pragma once

#include "AppDelegate.h"
#include "SceneDelegate.h"
#include "services/AfterSaveRefresh.h"

#include "platform/runtime/ApplicationModel.h"
#include "platform/ui/Environment.h"
#include "screens/auth/AuthenticationManager.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace platform::store {
class ModelContext;
}

namespace app {

class ContentView;

// The application: one instance per user, one window holding the main screen. Around the window it runs the
// after-save refresh, closes what the window presents when it goes to the background, counts activations towards
// the review prompt and refreshes the lists from the store when the window becomes active again.
class VellumoApp : public QObject {
    Q_OBJECT
public:
    static inline const QString reviewRequestedCountKey = QStringLiteral("ReviewRequest.openApp");

    // The environment is the window's (the process makes its own when none is given).
    explicit VellumoApp(platform::Environment *environment = nullptr, QObject *parent = nullptr);
    ~VellumoApp() override;

    // What the command line (without the program name) asks of the window: a URL, or "--shortcut-item TYPE", or
    // nothing. Read before the GUI starts: help and a command line that is not understood are answered with the
    // exit code, the usage printed.
    struct CommandLine {
        QStringList request;
        std::optional<int> exitCode;
    };
    static CommandLine readCommandLine(const QStringList &arguments);

    // A start of the program, before its GUI: the request (an empty one brings the window forward) goes to the
    // running instance; the exit code when it went there or could not, nothing when this program is the instance.
    static std::optional<int> handOver(platform::ApplicationModel &instance, const QStringList &request);
    // The instance this program claimed: listens on it, opens the window, carries out the request; the exit code.
    int run(platform::ApplicationModel &instance, const QStringList &request);

    // Start-up without a window: the delegates, the scene body around a ContentView on the given context (the
    // shared store's when none) and the connection of the window scene.
    void launch(const SceneDelegate::ConnectionOptions &options, platform::store::ModelContext *context = nullptr);

    // The window showing the scene body's main screen, as the program opens it; null when it cannot be loaded.
    QQuickWindow *openWindow();

    ContentView *contentView() const { return m_contentView; }
    platform::Environment *environment() const { return m_environment; }
    AppDelegate &appDelegate() { return m_appDelegate; }
    SceneDelegate &sceneDelegate() { return m_sceneDelegate; }
    AfterSaveRefresh &afterSaveRefresh() { return m_afterSaveRefresh; }

    // A URL delivered to the window scene: nothing when a route carried it out, else why not.
    std::optional<QString> receiveURL(const platform::URL &url);
    // A request handed to the instance ("URL", "--shortcut-item TYPE", or nothing to only come forward).
    std::optional<QString> carryOut(const QStringList &request);

    qint64 reviewRequestedCount() const;
    void handleScenePhaseChange();
    void dismissPresentedController();
    // What closes everything the window presents; the window sets it.
    void setDismissPresented(std::function<void()> dismiss) { m_dismissPresented = std::move(dismiss); }

private:
    void buildSceneBody(platform::store::ModelContext *context);
    void logDiagnostic(const QString &line) const;
    void logWindowDrawn(QQuickWindow *window) const;

    QPointer<platform::ApplicationModel> m_model;
    QPointer<platform::Environment> m_environment;
    AppDelegate m_appDelegate;
    SceneDelegate m_sceneDelegate;
    AfterSaveRefresh m_afterSaveRefresh;
    QPointer<platform::store::ModelContext> m_context;
    std::shared_ptr<screens::AuthenticationManager> m_authentication;
    ContentView *m_contentView = nullptr;
    std::function<void()> m_dismissPresented;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace app

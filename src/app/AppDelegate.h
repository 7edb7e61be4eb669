#pragma once

#include <QString>

namespace app {

// What the application answers for a connecting scene.
struct SceneConfiguration {
    QString name;
    QString role;
    QString delegateClassName;
};

// The application delegate: starts the usage analytics before anything else and names the scene delegate.
class AppDelegate {
public:
    static inline const QString configurationName = QStringLiteral("Custom Configuration");

    // Configures the analytics client with the application identifier and initialises it; sends nothing.
    bool applicationWillFinishLaunchingWithOptions();
    SceneConfiguration configurationForConnectingSceneSession(const QString &role) const;
};

} // namespace app

#pragma once

#include <QString>

#include <optional>

namespace app {

// The window scene's delegate: the watch push when the window connects, and the home-screen quick actions, each
// turned into one of the application's own URLs.
class SceneDelegate {
public:
    struct ConnectionOptions {
        bool isWindowScene = true;
        // The quick action the application was started with.
        std::optional<QString> shortcutItemType;
    };

    void sceneWillConnect(const ConnectionOptions &options);
    // A quick action chosen while the application runs.
    void performActionForShortcutItem(const QString &type);

    // "ScanAction", "ScanImageAction" and "PasteAction", exactly as written, open their URL; anything else nothing.
    static void handleShortcutItem(const QString &type);
    static std::optional<QString> urlTextForShortcutItem(const QString &type);
};

} // namespace app

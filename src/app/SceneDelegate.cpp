/*
 * Turns the three quick action names into the application's URL texts and opens them through the
 * shared URL opener; when a window scene connects, favourites are first pushed to the watch.
 */
#include "SceneDelegate.h"

#include "routes/Routes.h"
#include "watch/SessionManager.h"

#include "platform/services/URLOpener.h"

namespace app {

void SceneDelegate::sceneWillConnect(const ConnectionOptions &options)
{
    // A scene that is not a window scene gets neither the watch push nor its start-up quick
    // action.
    if (!options.isWindowScene)
        return;
    SessionManager::shared().syncFavoritesToWatch();
    if (options.shortcutItemType)
        handleShortcutItem(*options.shortcutItemType);
}

void SceneDelegate::performActionForShortcutItem(const QString &type)
{
    handleShortcutItem(type);
}

std::optional<QString> SceneDelegate::urlTextForShortcutItem(const QString &type)
{
    if (type == QLatin1String("ScanAction"))
        return scanURLText();
    if (type == QLatin1String("ScanImageAction"))
        return scanImageURLText();
    if (type == QLatin1String("PasteAction"))
        return pasteURLText();
    return std::nullopt;
}

void SceneDelegate::handleShortcutItem(const QString &type)
{
    const auto text = urlTextForShortcutItem(type);
    if (!text)
        return;
    // A URL text that does not parse is dropped without a message, and the open is made with no
    // completion.
    if (const auto url = platform::URL::fromString(*text))
        platform::URLOpener::shared().open(*url, {});
}

} // namespace app

#include "ShowFavoriteIntent.h"

#include "app/routes/Routes.h"
#include "platform/services/URLOpener.h"

namespace app {

void ShowFavoriteIntent::perform()
{
    // Ids are UUID texts, which always form a URL; anything else opens nothing.
    if (const auto url = platform::URL::fromString(showItemWithURLText(target->id)))
        platform::URLOpener::shared().open(*url, {});
}

} // namespace app

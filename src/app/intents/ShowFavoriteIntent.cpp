#include "ShowFavoriteIntent.h"

#include "OpenApplicationURL.h"

#include "app/routes/Routes.h"

namespace app {

void ShowFavoriteIntent::perform()
{
    // Ids are UUID texts, which always form a URL.
    openApplicationURL(platform::URL::fromString(showItemWithURLText(target->id)));
}

} // namespace app

#include "ShowScanIntent.h"

#include "app/routes/Routes.h"
#include "platform/services/URLOpener.h"

namespace app {

void ShowScanIntent::perform()
{
    if (const auto url = platform::URL::fromString(scanURLText(*openAfterScan)))
        platform::URLOpener::shared().open(*url, {});
}

} // namespace app

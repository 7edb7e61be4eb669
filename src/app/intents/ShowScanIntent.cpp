/*
 * Opens the scanner through its application URL, built from openAfterScan.
 */
#include "ShowScanIntent.h"

#include "OpenApplicationURL.h"

#include "app/routes/Routes.h"

namespace app {

void ShowScanIntent::perform()
{
    openApplicationURL(platform::URL::fromString(scanURLText(*openAfterScan)));
}

} // namespace app

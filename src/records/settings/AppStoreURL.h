#pragma once

#include "platform/foundation/URL.h"

namespace records {

// The product's own page in the application store, shown and shared by the share-this-app sheet.
const platform::URL &appStoreURL();

} // namespace records

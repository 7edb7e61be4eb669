#pragma once

#include "platform/foundation/URL.h"

// The product's own page in the application store, shown and shared by the share-this-app sheet.
const platform::URL &appStoreURL();

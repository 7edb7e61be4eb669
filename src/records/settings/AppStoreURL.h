#pragma once

#include "platform/URL.h"

// The product's own page in the application store, shown and shared by the share-this-app sheet.
const platform::URL &appStoreURL();

#pragma once

#include "platform/foundation/URL.h"

#include <QString>

namespace WendricCommon {

// The maker's own data, kept in the information of the library's resource bundle.
QString makerFeedbackMailbox();
platform::URL makerWebsite();

} // namespace WendricCommon

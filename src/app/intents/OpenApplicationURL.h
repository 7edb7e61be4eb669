#pragma once

#include "platform/foundation/URL.h"
#include "platform/intents/IntentError.h"

#include <QString>

#include <optional>

namespace app {

// The application did not take the URL an opening intent handed it (why is on the console).
class ApplicationDidNotOpen : public platform::LocalizedIntentError {
public:
    QString localizedStringResource() const override { return QStringLiteral("Vellumo did not open."); }
};

// Opens one of the application's own URLs for an intent, and throws unless the application took it.
void openApplicationURL(const std::optional<platform::URL> &url);

} // namespace app

/*
 * Wraps the platform's local authentication for the device-owner policy. Each check and each
 * prompt uses a fresh context.
 */
#include "AuthenticationManager.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/MainQueue.h"
#include "platform/auth/LocalAuthentication.h"
#include "platform/ui/Localization.h"

namespace screens {

AuthenticationManager::AuthenticationManager() = default;
AuthenticationManager::~AuthenticationManager() = default;

bool AuthenticationManager::canAuthenticate() const
{
    const platform::LAContext context;
    std::optional<platform::LAError> error;
    // The error is printed only when evaluation is impossible and the platform supplied a reason.
    const bool can = context.canEvaluatePolicy(platform::LAPolicy::DeviceOwnerAuthentication, &error);
    if (!can && error)
        platform::print(error->localizedDescription);
    return can;
}

void AuthenticationManager::authenticate(std::function<void(bool authenticated)> completion)
{
    const platform::LAContext context;
    std::optional<platform::LAError> error;
    if (!context.canEvaluatePolicy(platform::LAPolicy::DeviceOwnerAuthentication, &error)) {
        if (error)
            platform::print(error->localizedDescription);
        if (completion)
            platform::MainQueue::async([completion = std::move(completion)] { completion(false); });
        return;
    }
    const QString reason = platform::localizedString(QStringLiteral("Unlock History"));
    // A refused or cancelled prompt is just false; its error is not read.
    context.evaluatePolicy(platform::LAPolicy::DeviceOwnerAuthentication, reason,
                           [completion = std::move(completion)](bool success, std::optional<platform::LAError>) {
                               // As on the refusal path, a null completion is allowed. The success
                               // flag is passed on unchanged, and nothing else happens after the
                               // prompt.
                               if (completion)
                                   completion(success);
                           });
}

} // namespace screens

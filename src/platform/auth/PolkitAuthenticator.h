#pragma once

#include "LocalAuthentication.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace platform {

// Owner authentication through polkit: the action "org.vellumo.unlock-history" (installed with the programs, its
// message is the prompt's reason) asks the desktop's authentication agent for the user's own password or
// fingerprint. Not available where no polkit authority answers or the action is not installed. A fingerprint reader
// service that answers makes the biometry type Touch ID.
class PolkitAuthenticator : public Authenticator {
public:
    static constexpr const char *actionId = "org.vellumo.unlock-history";

    // The connections default to the system bus; tests hand in a private bus.
    explicit PolkitAuthenticator(std::optional<QDBusConnection> bus = std::nullopt);

    std::optional<LAError> availability(LAPolicy policy) override;
    void evaluate(LAPolicy policy, const QString &localizedReason, Reply reply) override;
    LABiometryType biometryType() override;

    // This process as polkit's subject: its pid and its start time from /proc.
    static quint64 processStartTime();

private:
    QDBusConnection bus() const;

    std::optional<QDBusConnection> m_bus;
    std::optional<LABiometryType> m_biometry;
};

} // namespace platform

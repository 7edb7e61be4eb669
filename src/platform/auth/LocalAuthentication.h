#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class LAPolicy {
    DeviceOwnerAuthenticationWithBiometrics = 1,
    DeviceOwnerAuthentication = 2,
};

enum class LABiometryType { None, TouchID, FaceID };

struct LAError {
    enum Code {
        AuthenticationFailed = -1,
        UserCancel = -2,
        SystemCancel = -4,
        PasscodeNotSet = -5,
        BiometryNotAvailable = -6,
        NotInteractive = -1004,
    };
    Code code = AuthenticationFailed;
    QString localizedDescription;
};

// Whoever answers the owner-authentication questions on this machine: polkit in the programs, a script in tests.
class Authenticator {
public:
    using Reply = std::function<void(bool success, std::optional<LAError> error)>;

    virtual ~Authenticator() = default;
    // Nothing when the policy can be evaluated now, else why not.
    virtual std::optional<LAError> availability(LAPolicy policy) = 0;
    // Asks the user; the reply comes later, on the main queue.
    virtual void evaluate(LAPolicy policy, const QString &localizedReason, Reply reply) = 0;
    virtual LABiometryType biometryType() = 0;

    static Authenticator &shared();
    static std::shared_ptr<Authenticator> setShared(std::shared_ptr<Authenticator> authenticator);
};

// One authentication context, as the platform makes them: it answers for the authenticator of its making.
class LAContext {
public:
    LAContext();

    bool canEvaluatePolicy(LAPolicy policy, std::optional<LAError> *error = nullptr) const;
    void evaluatePolicy(LAPolicy policy, const QString &localizedReason, Authenticator::Reply reply) const;
    LABiometryType biometryType() const;

private:
    std::shared_ptr<Authenticator> m_authenticator;
};

// Answers as a test tells it: available or not (with the error), then one outcome per evaluation in order (the last
// one repeats), and a biometry type. Replies come on the main queue; every reason asked for is kept.
class ScriptedAuthenticator : public Authenticator {
public:
    enum class Outcome { Success, UserCancel, AuthenticationFailed };

    std::optional<LAError> availability(LAPolicy policy) override;
    void evaluate(LAPolicy policy, const QString &localizedReason, Reply reply) override;
    LABiometryType biometryType() override { return type; }

    std::optional<LAError> unavailable;
    std::vector<Outcome> outcomes{Outcome::Success};
    LABiometryType type = LABiometryType::None;

    std::vector<QString> reasons;
    std::vector<LAPolicy> policies;
    int availabilityQuestions = 0;
};

} // namespace platform

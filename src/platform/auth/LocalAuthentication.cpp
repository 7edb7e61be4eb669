#include "LocalAuthentication.h"

#include "PolkitAuthenticator.h"
#include "platform/MainQueue.h"

#include <mutex>

namespace platform {
namespace {
std::mutex authenticatorMutex;
std::shared_ptr<Authenticator> &currentAuthenticator()
{
    static std::shared_ptr<Authenticator> authenticator = std::make_shared<PolkitAuthenticator>();
    return authenticator;
}
} // namespace

Authenticator &Authenticator::shared()
{
    std::lock_guard lock(authenticatorMutex);
    return *currentAuthenticator();
}

std::shared_ptr<Authenticator> Authenticator::setShared(std::shared_ptr<Authenticator> authenticator)
{
    std::lock_guard lock(authenticatorMutex);
    auto previous = currentAuthenticator();
    currentAuthenticator() = authenticator ? std::move(authenticator) : std::make_shared<PolkitAuthenticator>();
    return previous;
}

LAContext::LAContext()
{
    std::lock_guard lock(authenticatorMutex);
    m_authenticator = currentAuthenticator();
}

bool LAContext::canEvaluatePolicy(LAPolicy policy, std::optional<LAError> *error) const
{
    auto problem = m_authenticator->availability(policy);
    if (error)
        *error = problem;
    return !problem;
}

void LAContext::evaluatePolicy(LAPolicy policy, const QString &localizedReason, Authenticator::Reply reply) const
{
    m_authenticator->evaluate(policy, localizedReason, std::move(reply));
}

LABiometryType LAContext::biometryType() const
{
    return m_authenticator->biometryType();
}

std::optional<LAError> ScriptedAuthenticator::availability(LAPolicy)
{
    ++availabilityQuestions;
    return unavailable;
}

void ScriptedAuthenticator::evaluate(LAPolicy policy, const QString &localizedReason, Reply reply)
{
    policies.push_back(policy);
    reasons.push_back(localizedReason);
    const std::size_t index = std::min(reasons.size() - 1, outcomes.empty() ? 0 : outcomes.size() - 1);
    const Outcome outcome = outcomes.empty() ? Outcome::Success : outcomes[index];
    MainQueue::async([reply = std::move(reply), outcome] {
        switch (outcome) {
        case Outcome::Success:
            reply(true, std::nullopt);
            break;
        case Outcome::UserCancel:
            reply(false, LAError{LAError::UserCancel, QStringLiteral("Canceled by user.")});
            break;
        case Outcome::AuthenticationFailed:
            reply(false, LAError{LAError::AuthenticationFailed, QStringLiteral("Authentication failed.")});
            break;
        }
    });
}

} // namespace platform

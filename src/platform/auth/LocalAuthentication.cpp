/*
 * Gives Authenticator its process-wide instance through SharedService. LAContext forwards every
 * call to the authenticator that was current when the context was built. ScriptedAuthenticator
 * answers from fields a test sets, recording each question it is asked.
 */
#include "LocalAuthentication.h"

#include "PolkitAuthenticator.h"
#include "platform/runtime/MainQueue.h"
#include "platform/foundation/SharedService.h"

#include <mutex>

namespace platform {

using SharedAuthenticator = SharedService<Authenticator, PolkitAuthenticator>;

Authenticator &Authenticator::shared()
{
    return *SharedAuthenticator::get();
}

std::shared_ptr<Authenticator> Authenticator::setShared(std::shared_ptr<Authenticator> authenticator)
{
    return SharedAuthenticator::replace(std::move(authenticator));
}

LAContext::LAContext()
{
    // Holding the shared pointer from construction keeps this context on the same authenticator,
    // even if setShared installs another one later.
    m_authenticator = SharedAuthenticator::get();
}

bool LAContext::canEvaluatePolicy(LAPolicy policy, std::optional<LAError> *error) const
{
    auto problem = m_authenticator->availability(policy);
    if (error)
        *error = problem;
    // The error slot is written on success too, with nullopt, so any earlier error held by the
    // caller is cleared.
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
    // The nth evaluation, counting from zero, uses outcomes[n], held at the last outcome once n
    // passes the end. For example, outcomes {AuthenticationFailed, Success} give failed, success,
    // success. An empty list gives Success every time.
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

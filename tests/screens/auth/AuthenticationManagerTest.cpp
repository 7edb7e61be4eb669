/*
 * Tests AuthenticationManager against a scripted authenticator installed as the shared one. Each
 * prompt takes the next scripted outcome, and the manager reports it through a callback that runs
 * only when the sandbox clock's queue is run. If owner authentication is unavailable, the manager
 * neither reports that it can authenticate nor prompts, and it prints the reason each time.
 */
#include "platform/auth/LocalAuthentication.h"
#include "screens/auth/AuthenticationManager.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::LAError;
using Outcome = platform::ScriptedAuthenticator::Outcome;

namespace {

class AuthenticationManagerTest : public ::testing::Test {
protected:
    // Installs the scripted authenticator for the test and puts the previous one back afterwards.
    void SetUp() override { previous = platform::Authenticator::setShared(authenticator); }
    void TearDown() override { platform::Authenticator::setShared(previous); }

    std::optional<bool> authenticate()
    {
        std::optional<bool> result;
        manager.authenticate([&](bool authenticated) { result = authenticated; });
        // The callback must not run during the authenticate call itself, only after runPending.
        EXPECT_FALSE(result); // never before the main queue turns
        sandbox.clock().runPending();
        return result;
    }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::ScriptedAuthenticator> authenticator = std::make_shared<platform::ScriptedAuthenticator>();
    std::shared_ptr<platform::Authenticator> previous;
    screens::AuthenticationManager manager;
};

// With no passcode set, canAuthenticate and authenticate each print the reason once, giving two
// identical console lines, and no prompt is ever shown.
TEST_F(AuthenticationManagerTest, WithoutPasscodeNeitherCanNorPromptsAndPrintsTheReason)
{
    authenticator->unavailable = LAError{LAError::PasscodeNotSet, QStringLiteral("Passcode not set.")};
    EXPECT_FALSE(manager.canAuthenticate());
    EXPECT_EQ(authenticate(), false);
    EXPECT_TRUE(authenticator->reasons.empty());
    EXPECT_EQ(sandbox.consoleLines(), (QStringList{QStringLiteral("Passcode not set."), QStringLiteral("Passcode not set.")}));
}

TEST_F(AuthenticationManagerTest, OutcomesOfThePrompt)
{
    // Outcomes are taken in order, one per prompt.
    authenticator->outcomes = {Outcome::UserCancel, Outcome::AuthenticationFailed, Outcome::Success};
    EXPECT_TRUE(manager.canAuthenticate());
    EXPECT_EQ(authenticate(), false); // cancelled
    EXPECT_EQ(authenticate(), false); // biometrics failed, no password given
    EXPECT_EQ(authenticate(), true);  // biometrics or the password
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
    // Owner authentication every time, with the string table's "Unlock History" as the reason.
    EXPECT_EQ(authenticator->reasons, std::vector<QString>(3, QStringLiteral("Unlock History")));
    EXPECT_EQ(authenticator->policies,
              std::vector<platform::LAPolicy>(3, platform::LAPolicy::DeviceOwnerAuthentication));
    // canAuthenticate asks once and each of the three authenticate calls asks once more, giving
    // four in all.
    EXPECT_EQ(authenticator->availabilityQuestions, 4); // each call asks its own context
}

// Both calls are queued before the queue runs. Each callback gets its own outcome, in the order
// the calls were made.
TEST_F(AuthenticationManagerTest, OverlappingCallsEachGetTheirAnswer)
{
    authenticator->outcomes = {Outcome::Success, Outcome::UserCancel};
    std::vector<bool> answers;
    manager.authenticate([&](bool authenticated) { answers.push_back(authenticated); });
    manager.authenticate([&](bool authenticated) { answers.push_back(authenticated); });
    sandbox.clock().runPending();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

} // namespace

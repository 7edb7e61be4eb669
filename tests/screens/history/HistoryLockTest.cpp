/*
 * Checks the history lock's observable state as authentication outcomes and scene phase changes
 * arrive. That state is the flags locked, hidden while away, unlocking in progress, overlay shown
 * and touchable, packed into Seen so one comparison covers them all. Authentication results are
 * scripted and delivered only when the sandbox clock runs pending work, which lets tests change
 * the scene phase while a prompt is still open.
 */
#include "HistoryFixture.h"

using history_tests::HistoryFixture;
using screens::HistoryListView;
using Phase = platform::Environment::ScenePhase;

namespace {

// Adds a state snapshot type and a helper for leaving the app on top of HistoryFixture.
class HistoryLockTest : public HistoryFixture {
public:
    // locked, hideInBackground, tryingUnlock, overlay shown, list takes touches
    struct Seen {
        bool locked;
        bool hideInBackground;
        bool tryingUnlock;
        bool overlay;
        bool touchable;
        bool operator==(const Seen &) const = default;
    };

protected:
    // The list takes touches exactly when the lock screen is not shown, so touchable is the
    // negation of lockShown.
    static Seen seen(const HistoryListView &list)
    {
        return {list.locked(), list.hideInBackground(), list.tryingUnlock(), list.showsLockOverlay(),
                !list.lockShown()};
    }
    // Ends in Background; tests set Active themselves when they want the scene back.
    void leaveAndReturn()
    {
        environment.setScenePhase(Phase::Inactive);
        environment.setScenePhase(Phase::Background);
    }
};

// Declared ahead so googletest prints readable Seen values when a comparison fails. It is found by
// argument-dependent lookup because it shares the anonymous namespace with Seen.
void PrintTo(const HistoryLockTest::Seen &s, std::ostream *os);

TEST_F(HistoryLockTest, StatesAndTransitions)
{
    turnLockOn();
    HistoryListView &list = makeView();
    const Seen lockedState{true, false, false, true, false};
    EXPECT_EQ(seen(list), lockedState);
    // The blur is 20 while locked and drops to 0 once the list is unlocked.
    EXPECT_EQ(list.blurRadius(), 20);
    EXPECT_EQ(list.lockSymbol(), QStringLiteral("lock.fill"));

    // Tap: unlocking while the prompt is up; success opens the list.
    list.unlockHistory();
    EXPECT_EQ(seen(list), (Seen{true, false, true, true, false}));
    EXPECT_EQ(list.lockSymbol(), QStringLiteral("lock.open.fill"));
    // The unlock shows exactly one prompt, with this reason.
    EXPECT_EQ(authenticator->reasons, std::vector<QString>{QStringLiteral("Unlock History")});
    sandbox.clock().runPending();
    // After the scripted success the list is unlocked and touchable. The unlocking-in-progress
    // flag stays set until the scene next becomes inactive.
    EXPECT_EQ(seen(list), (Seen{false, false, true, false, true}));
    EXPECT_EQ(list.blurRadius(), 0);

    // Away and back: blurred at once, and a new authentication is needed.
    environment.setScenePhase(Phase::Inactive);
    // Going inactive hides and locks at once and clears the unlocking flag, before the app even
    // reaches the background.
    EXPECT_EQ(seen(list), (Seen{true, true, false, true, false}));
    environment.setScenePhase(Phase::Background);
    environment.setScenePhase(Phase::Active);
    // On return only the hidden flag clears; the list stays locked.
    EXPECT_EQ(seen(list), lockedState);

    // A failed or cancelled prompt leaves it locked.
    authenticator->outcomes = {platform::ScriptedAuthenticator::Outcome::AuthenticationFailed};
    list.unlockHistory();
    sandbox.clock().runPending();
    EXPECT_EQ(seen(list), lockedState);
    EXPECT_EQ(list.lockSymbol(), QStringLiteral("lock.fill"));
}

// A successful prompt that completes while the app is away unlocks the list but keeps it covered
// until the scene is active again.
TEST_F(HistoryLockTest, SuccessArrivingAfterTheSceneLeftOpensOnReturn)
{
    turnLockOn();
    HistoryListView &list = makeView();
    list.unlockHistory();
    leaveAndReturn(); // the prompt is still up
    EXPECT_EQ(seen(list), (Seen{true, true, true, true, false}));
    sandbox.clock().runPending();
    // Unlocked, yet the overlay stays because the list is still hidden while away.
    EXPECT_EQ(seen(list), (Seen{false, true, true, true, true})); // still hidden while away
    environment.setScenePhase(Phase::Active);
    EXPECT_EQ(seen(list), (Seen{false, false, true, false, true}));
}

// Without the setting the overlay never shows. With the setting on but no device passcode, the
// lock cannot apply, so the overlay appears only while away.
TEST_F(HistoryLockTest, WithoutTheSettingOrWithoutAuthentication)
{
    HistoryListView &list = makeView();
    EXPECT_FALSE(list.showsLockOverlay());
    leaveAndReturn();
    EXPECT_FALSE(list.showsLockOverlay()); // the setting is off: never blurred, whatever locked says
    // locked is true, yet the overlay stays off because the setting is off.
    EXPECT_TRUE(list.locked());
    environment.setScenePhase(Phase::Active);

    // On, but no password set: usable while active, blurred only while away.
    authenticator->unavailable = platform::LAError{platform::LAError::PasscodeNotSet, QStringLiteral("No password.")};
    turnLockOn();
    EXPECT_FALSE(list.showsLockOverlay());
    EXPECT_FALSE(list.lockShown());
    leaveAndReturn();
    EXPECT_TRUE(list.showsLockOverlay());
    EXPECT_FALSE(list.lockShown());
    environment.setScenePhase(Phase::Active);
    EXPECT_FALSE(list.showsLockOverlay());

    // Turned on later with authentication available: the lock shows at once.
    authenticator->unavailable.reset();
    // The setting is switched off and on again now that authentication is available, so the lock
    // screen appears at once.
    settings.setLockHistory(false);
    sandbox.clock().runPending();
    turnLockOn();
    EXPECT_TRUE(list.lockShown());
}

// The text names Face ID only for that biometry type; Touch ID and no biometry both get the Touch
// ID text.
TEST_F(HistoryLockTest, UnlockTextFollowsTheBiometryType)
{
    HistoryListView &list = makeView();
    authenticator->type = platform::LABiometryType::FaceID;
    EXPECT_EQ(list.unlockText(), QStringLiteral("Unlock with Face ID"));
    for (auto type : {platform::LABiometryType::TouchID, platform::LABiometryType::None}) {
        authenticator->type = type;
        EXPECT_EQ(list.unlockText(), QStringLiteral("Unlock with Touch ID"));
    }
}

// Booleans print as 0 or 1 here because no boolalpha is set.
void PrintTo(const HistoryLockTest::Seen &s, std::ostream *os)
{
    *os << "{locked " << s.locked << ", away " << s.hideInBackground << ", trying " << s.tryingUnlock
        << ", overlay " << s.overlay << ", touchable " << s.touchable << "}";
}

} // namespace

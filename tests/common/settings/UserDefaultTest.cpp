/*
 * Tests the two settings wrappers against a plist-backed store in a throwaway sandbox folder.
 * UserDefault reads a key through the shared store and writes to it. ObservableUserDefault adds a
 * set call that writes at once and queues a callback tied to an owner QObject. That callback runs
 * only when the sandbox clock drains its pending work, so the clock decides when announcements
 * happen.
 */
#include "common/settings/ObservableUserDefault.h"
#include "common/settings/UserDefault.h"

#include "support/TestEnvironment.h"

#include <QDateTime>

#include <gtest/gtest.h>

using WendricCommon::ObservableUserDefault;
using WendricCommon::UserDefault;

namespace {

// Each call makes a new store on the same file name. Handing one shared pointer to several
// wrappers lets them see each other's writes without reopening the file.
std::shared_ptr<platform::UserDefaults> defaultsIn(const testing_support::Sandbox &sandbox)
{
    return std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/wrappers.plist"));
}

} // namespace

TEST(UserDefault, ReadsTheStoredValueOnlyWhenItHasTheRightType)
{
    testing_support::Sandbox sandbox;
    auto defaults = defaultsIn(sandbox);
    UserDefault<bool> flag(true, QStringLiteral("flag"), defaults);
    UserDefault<QString> name(QStringLiteral("none"), QStringLiteral("name"), defaults);

    EXPECT_TRUE(flag.wrappedValue());
    EXPECT_EQ(name.wrappedValue(), QStringLiteral("none"));
    EXPECT_FALSE(defaults->object(QStringLiteral("flag")).isValid()) << "the default is never written";

    // Every case writes the same key over the previous one, so each read sees only its own value.
    // The numbers 0 and 1 read as false and true, while text and a date are the wrong type and
    // give back the default true.
    const struct {
        const char *name;
        QVariant stored;
        bool expected;
    } cases[] = {
        {"Boolean", QVariant(false), false},
        {"number zero", QVariant(qint64(0)), false},
        {"number one", QVariant(qint64(1)), true},
        {"text", QVariant(QStringLiteral("false")), true},
        {"date", QVariant(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        defaults->set(c.stored, QStringLiteral("flag"));
        EXPECT_EQ(flag.wrappedValue(), c.expected);
    }

    flag.setWrappedValue(false);
    name.setWrappedValue(QStringLiteral("stored"));
    // A second store opened on the same path reads the file anew, so these checks prove the writes
    // reached the file and not just the in-memory store.
    platform::UserDefaults sameFile(defaults->filePath());
    EXPECT_EQ(sameFile.object(QStringLiteral("flag")), QVariant(false));
    EXPECT_EQ(sameFile.object(QStringLiteral("name")), QVariant(QStringLiteral("stored")));
}

TEST(ObservableUserDefault, StoresAtOnceAndAnnouncesEveryWriteOnTheMainQueueAfter)
{
    testing_support::Sandbox sandbox;
    auto defaults = defaultsIn(sandbox);
    ObservableUserDefault<bool> setting(false, QStringLiteral("observed"), defaults);
    QObject owner;
    std::vector<bool> seenByObservers;
    auto announce = [&] { seenByObservers.push_back(setting.wrappedValue()); };

    // The announcement is only queued here and does not run yet; the owner bounds how long it may
    // still run.
    setting.set(&owner, true, announce);
    EXPECT_EQ(defaults->object(QStringLiteral("observed")), QVariant(true)) << "stored before any announcement";
    EXPECT_TRUE(seenByObservers.empty());
    sandbox.clock().runPending();
    EXPECT_EQ(seenByObservers, (std::vector<bool>{true}));

    setting.set(&owner, true, announce);
    sandbox.clock().runPending();
    EXPECT_EQ(seenByObservers, (std::vector<bool>{true, true})) << "an equal value is announced again";

    setting.setWrappedValue(false);
    sandbox.clock().runPending();
    EXPECT_EQ(seenByObservers.size(), 2u) << "the plain path tells nobody";
    EXPECT_FALSE(setting.wrappedValue());
}

TEST(ObservableUserDefault, AnOwnerGoneBeforeTheAnnouncementIsNotCalled)
{
    testing_support::Sandbox sandbox;
    ObservableUserDefault<qint64> setting(3, QStringLiteral("count"), defaultsIn(sandbox));
    int announcements = 0;
    {
        QObject owner;
        // The owner is destroyed at the closing brace, before the queue runs, so the callback is
        // dropped while the write of 7 stands.
        setting.set(&owner, 7, [&] { ++announcements; });
    }
    sandbox.clock().runPending();
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(setting.wrappedValue(), 7);
}

#include "platform/foundation/AppGroup.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/PrivateGroup.h"
#include "platform/foundation/UserDefaults.h"

#include "support/HelperProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A folder with exactly this mode, whatever the umask.
QString folder(const QString &path, mode_t mode)
{
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    return path;
}

void link(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

// The mode of the folder a path leads to.
int modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// People move their data to another disk, or keep their settings among their dotfiles, by a link to a folder of
// their own.
TEST(PrivateFolders, TheAppGroupAndTheSettingsFollowTheUsersLinks)
{
    testing_support::Sandbox sandbox;
    const QString disk = folder(sandbox.path() + "/disk/group", 0700);
    link(disk, sandbox.appGroup());
    const QString dotfiles = folder(sandbox.path() + "/dotfiles/vellumo", 0700);
    link("../dotfiles/vellumo", sandbox.path() + "/config/vellumo");

    const std::optional<QString> group = appGroupContainer();
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, sandbox.appGroup());
    const std::shared_ptr<UserDefaults> suite = UserDefaults::suite(appGroupIdentifier);
    ASSERT_TRUE(suite);
    suite->set(true, "settings.lockHistory");
    UserDefaults::standard().set(3, "count");
    EXPECT_EQ(sandbox.consoleLines(), QStringList());
    EXPECT_TRUE(UserDefaults(disk + "/Library/Preferences/group.Orvanek.Tessaly.plist").boolValue("settings.lockHistory"));
    EXPECT_EQ(UserDefaults(dotfiles + "/standard.plist").integer("count"), 3);
    EXPECT_EQ(modeOf(disk + "/Library"), 0700);
}

TEST(PrivateFolders, OnlyTheFoldersItMakesAndTheOneAskedForAreClosed)
{
    testing_support::Sandbox sandbox;
    // A parent as a desktop makes it, like ~/.local: the folders made below it do not change it.
    const QString local = folder(sandbox.path() + "/home/.local", 0755);
    ASSERT_TRUE(makePrivateFolder(local + "/share/group"));
    EXPECT_EQ(modeOf(local), 0755);
    EXPECT_EQ(modeOf(local + "/share"), 0700);
    EXPECT_EQ(modeOf(local + "/share/group"), 0700);

    // Our own folder is closed to others who could look in; the one a link of the user's leads to keeps its mode.
    const QString own = folder(sandbox.path() + "/own", 0755);
    ASSERT_TRUE(makePrivateFolder(own));
    EXPECT_EQ(modeOf(own), 0700);
    const QString readable = folder(sandbox.path() + "/readable", 0755);
    link(readable, sandbox.path() + "/linked");
    ASSERT_TRUE(makePrivateFolder(sandbox.path() + "/linked"));
    EXPECT_EQ(modeOf(readable), 0755);
    EXPECT_EQ(modeOf(sandbox.path() + "/home"), 0755);
}

TEST(PrivateFolders, AFolderOthersCanWriteToIsRefusedAndLeftAsItIs)
{
    testing_support::Sandbox sandbox;
    const struct {
        const char *name;
        mode_t mode;
        bool sharedGroup;
    } cases[] = {
        {"open to all", 0777, false},
        // A group others are in, or that is another user's own.
        {"open to the group", 0770, true},
        // Others cannot remove what is in it, but they can put files where the programs would make theirs.
        {"open to all, sticky", 01777, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString open = folder(sandbox.path() + "/" + c.name, c.mode);
        if (c.sharedGroup) {
            if (::geteuid() != 0)
                continue; // only root can give a folder to a group of others
            ASSERT_EQ(::chown(QFile::encodeName(open).constData(), uid_t(-1), testing_support::anotherUserID), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), c.mode), 0);
        }
        const QString linked = sandbox.path() + "/link to " + c.name;
        link(open, linked);
        QString error;
        EXPECT_FALSE(makePrivateFolder(open, &error));
        EXPECT_TRUE(error.contains(open)) << error.toStdString();
        EXPECT_TRUE(error.contains("chmod go-w")) << error.toStdString();
        EXPECT_FALSE(makePrivateFolder(linked));
        EXPECT_EQ(modeOf(open), int(c.mode));
    }
}

// Decided from the user's account and the group's entry alone: a directory service that lists only some accounts
// (or none) must not make a shared group look private.
TEST(PrivateGroup, OnlyTheUsersPrimaryGroupNamedAsTheUserWithNobodyElseInItIsPrivate)
{
    const Account user{"ana", 1000, 1000};
    const struct {
        const char *name;
        std::optional<Account> account;
        std::optional<GroupEntry> group;
        bool isPrivate;
    } cases[] = {
        {"the user's own group", user, GroupEntry{"ana", 1000, {}}, true},
        {"the user's own group, listing the user", user, GroupEntry{"ana", 1000, {"ana"}}, true},
        {"the user's primary group with another member", user, GroupEntry{"ana", 1000, {"ana", "ben"}}, false},
        {"a shared primary group no account lists as anyone else's", user, GroupEntry{"domain users", 1000, {}},
         false},
        {"a shared primary group listing the user alone", user, GroupEntry{"staff", 1000, {"ana"}}, false},
        {"a group named as the user, but not their primary one", Account{"ana", 1000, 100},
         GroupEntry{"ana", 1000, {}}, false},
        {"a group the user is in, but not their primary one", user, GroupEntry{"users", 100, {"ana"}}, false},
        {"another user's group", user, GroupEntry{"ben", 1001, {}}, false},
        {"a group the database does not know", user, std::nullopt, false},
        {"a user the database does not know", std::nullopt, GroupEntry{"ana", 1000, {}}, false},
    };
    const auto restore = qScopeGuard([] { setUserDatabases({}, {}); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const gid_t asked = c.group ? c.group->gid : user.gid;
        setUserDatabases([&](uid_t uid) { return uid == user.uid ? c.account : std::nullopt; },
                         [&](gid_t gid) { return gid == asked ? c.group : std::nullopt; });
        EXPECT_EQ(isUsersPrivateGroup(asked, user.uid), c.isPrivate);
    }
}

// Where each user has a group of their own, the usual umask is 002: the folders they make are 0775.
TEST(PrivateFolders, AFolderOnlyTheUsersOwnGroupMayWriteToIsUsed)
{
    if (!isUsersPrivateGroup(::getegid(), ::geteuid()))
        GTEST_SKIP() << "the user's primary group is not theirs alone here";
    testing_support::Sandbox sandbox;
    // The programs' own folder, as a backup restored it, is closed and used.
    const QString own = folder(sandbox.path() + "/own", 0775);
    QString error;
    EXPECT_TRUE(makePrivateFolder(own, &error)) << error.toStdString();
    EXPECT_EQ(modeOf(own), 0700);
    // One the user linked is used as it is.
    const QString disk = folder(sandbox.path() + "/disk", 0775);
    link(disk, sandbox.path() + "/linked");
    EXPECT_TRUE(makePrivateFolder(sandbox.path() + "/linked/group", &error)) << error.toStdString();
    EXPECT_TRUE(makePrivateFolder(sandbox.path() + "/linked", &error)) << error.toStdString();
    EXPECT_EQ(modeOf(disk), 0775);
    EXPECT_EQ(modeOf(disk + "/group"), 0700);
}

TEST(PrivateFolders, AnotherUsersFolderOrLinkIsRefused)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const uid_t other = testing_support::anotherUserID;

    const QString theirs = folder(sandbox.path() + "/theirs", 0700);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), other, other), 0);
    link(theirs, sandbox.path() + "/link to theirs");
    // A link someone else made could be turned elsewhere later, even where it now leads to a folder of ours.
    const QString ours = folder(sandbox.path() + "/ours", 0700);
    const QString planted = sandbox.path() + "/planted link";
    link(ours, planted);
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), other, other), 0);

    for (const QString &path : {theirs, sandbox.path() + "/link to theirs", planted}) {
        QString error;
        EXPECT_FALSE(makePrivateFolder(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    ASSERT_TRUE(makePrivateFolder(ours));
    qputenv("VELLUMO_APP_GROUP_DIR", QFile::encodeName(sandbox.path() + "/link to theirs"));
    EXPECT_FALSE(appGroupContainer());
}

// Whoever can change a link or a folder on the way can turn the way elsewhere, after the programs have looked.
TEST(PrivateFolders, AnotherUsersLinkOrOpenFolderAnywhereOnTheWayIsRefused)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    testing_support::Sandbox sandbox;
    const uid_t other = testing_support::anotherUserID;
    const QString ours = folder(sandbox.path() + "/ours", 0700);
    const QString theirLink = sandbox.path() + "/their link";
    link(ours, theirLink);
    ASSERT_EQ(::lchown(QFile::encodeName(theirLink).constData(), other, other), 0);
    link(theirLink, sandbox.path() + "/our link");
    const QString theirOpen = folder(sandbox.path() + "/their open folder", 0777);
    ASSERT_EQ(::chown(QFile::encodeName(theirOpen).constData(), other, other), 0);
    const QString ourOpen = folder(sandbox.path() + "/our open folder", 0777);

    const struct {
        const char *name;
        QString path;
        QString named; // in the reason
    } cases[] = {
        {"the user's link to another user's link to a folder of ours", sandbox.path() + "/our link", theirLink},
        {"a folder made under their link", theirLink + "/group", theirLink},
        {"a folder in their folder open to all", theirOpen + "/group", theirOpen},
        {"a folder in a folder of ours open to all", ourOpen + "/group", ourOpen},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(makePrivateFolder(c.path, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.named)) << c.name << ": " << error.toStdString();
    }
    for (const QString &made : {ours + "/group", theirOpen + "/group", ourOpen + "/group"})
        EXPECT_FALSE(QFileInfo::exists(made)) << made.toStdString();
    // A sticky folder open to all, as /tmp, keeps others from moving what is ours in it.
    const QString sticky = folder(sandbox.path() + "/sticky", 01777);
    EXPECT_TRUE(makePrivateFolder(sticky + "/group"));
}

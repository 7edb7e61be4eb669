#include "platform/foundation/AppGroup.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/UserDefaults.h"

#include "support/HelperProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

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
    } cases[] = {
        {"open to all", 0777},
        {"open to the group", 0770},
        // Others cannot remove what is in it, but they can put files where the programs would make theirs.
        {"open to all, sticky", 01777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString open = folder(sandbox.path() + "/" + c.name, c.mode);
        const QString linked = sandbox.path() + "/link to " + c.name;
        link(open, linked);
        QString error;
        EXPECT_FALSE(makePrivateFolder(open, &error));
        EXPECT_TRUE(error.contains(open)) << error.toStdString();
        EXPECT_FALSE(makePrivateFolder(linked));
        EXPECT_EQ(modeOf(open), int(c.mode));
    }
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

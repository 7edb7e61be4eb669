/*
 * Checks that every file and folder the app writes under the sandbox is private to the user: mode
 * 0600 for files and 0700 for folders, even under a permissive umask. It opens the store, writes
 * settings, the analytics queue, widget and watch files and the activity list, then starts a live
 * activity. Afterwards it checks that each expected file exists and that nothing has looser or
 * extra mode bits.
 */
#include "screens/activity/ActivityManager.h"

#include "records/DataModel.h"

#include "platform/activity/ActivityListFile.h"
#include "platform/activity/InMemoryActivityCenter.h"
#include "platform/foundation/AppGroup.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/WatchSession.h"
#include "platform/services/WidgetCenter.h"
#include "platform/store/ModelContext.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each folder and file below the root with a mode others could use, one a line.
std::string openToOthers(const QString &root)
{
    // Each offending entry is reported as its path relative to the root and its mode in octal, one
    // per line; an empty string means everything matched.
    std::string found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat looks at a link itself rather than its target, and masking with 07777 keeps the
        // setuid, setgid and sticky bits, so those also count as a mismatch.
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        const mode_t wanted = S_ISDIR(status.st_mode) ? 0700 : 0600;
        if ((status.st_mode & 07777) != wanted)
            found += QStringLiteral("%1 %2\n").arg(QDir(root).relativeFilePath(path)).arg(status.st_mode & 07777, 0, 8).toStdString();
    }
    return found;
}

// The umask most desktops give: without our care, files 0644 and folders 0755.
class CommonUmask {
public:
    // umask returns the previous mask, which the destructor puts back so later tests see the umask
    // they started with.
    CommonUmask() : m_old(::umask(022)) {}
    ~CommonUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(UserFiles, TheStoreSettingsAndSharedFilesAreTheUsersAlone)
{
    // Held for the whole test, so every file below is created under umask 022.
    const CommonUmask umask;
    testing_support::Sandbox sandbox;
    // An in-memory activity center stands in for the shared one while the live activity starts,
    // and the previous one is put back at the end.
    const auto previousCenter = platform::ActivityCenter::setShared(std::make_shared<platform::InMemoryActivityCenter>());

    const std::optional<QString> group = platform::appGroupContainer();
    ASSERT_TRUE(group);
    {
        records::DataModel::StoreOpening opening = records::DataModel::openStore(*group);
        ASSERT_TRUE(opening.container) << opening.failure.toStdString();
        platform::store::ModelContext context(*opening.container);
        context.insert(new records::History("A", QDateTime::currentDateTimeUtc(), "https://a.example"));
        context.save();
        // The write-ahead log and its index exist while the store is open.
        ASSERT_TRUE(QFile::exists(*group + "/Tessaly.sqlite-wal"));
        ASSERT_TRUE(QFile::exists(*group + "/Tessaly.sqlite-shm"));
        // Checked here because the -wal and -shm files exist only while the store is open.
        EXPECT_EQ(openToOthers(sandbox.path()), "");
    }
    platform::UserDefaults::suite(QString::fromLatin1(platform::appGroupIdentifier))->set(true, "key");
    platform::UserDefaults::standard().set(1, "count");
    platform::AnalyticsQueueFile queue(sandbox.path() + "/data/vellumo/vellumo/analytics-queue.jsonl");
    queue.initialize("app");
    queue.send({"Signal", {}, std::nullopt});
    platform::WidgetCenter::shared().reloadAllTimelines();
    // The watch folder is created owner-only before delivery; delivery is expected to report
    // false, yet its context file must still exist afterwards.
    ASSERT_TRUE(QDir().mkdir(*group + "/WatchCompanion", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner));
    EXPECT_FALSE(platform::WatchCompanionFolder().deliver({{"json", QByteArray("[]")}}));
    platform::ActivityListFile(*group + "/LiveActivities.json").write({});
    bool started = false;
    screens::ActivityManager().startLiveActivity("A", std::nullopt, "https://a.example", [&] { started = true; });
    // Runs the queued steps, so the start completion fires before the check below.
    sandbox.clock().runPending();
    EXPECT_TRUE(started);

    // Paths are relative to the sandbox, and the app group container is its "group" folder.
    const QStringList expected{"group/Tessaly.sqlite", "group/Library/Preferences/group.Orvanek.Tessaly.plist",
                               "config/vellumo/standard.plist", "data/vellumo/vellumo/analytics-queue.jsonl",
                               "group/Widgets/reloadAllTimelines", "group/WatchCompanion/applicationContext.json",
                               "group/activityQRCache.png", "group/LiveActivities.json"};
    for (const QString &file : expected)
        EXPECT_TRUE(QFileInfo::exists(sandbox.path() + "/" + file)) << file.toStdString();
    // Checked after every writer has run, so late files such as the QR image cache are covered
    // too.
    EXPECT_EQ(openToOthers(sandbox.path()), "");
    platform::ActivityCenter::setShared(previousCenter);
}

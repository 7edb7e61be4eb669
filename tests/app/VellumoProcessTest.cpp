#include "support/TestEnvironment.h"

#include "platform/runtime/ApplicationModel.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/ui/Pasteboard.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

using namespace records;
using testing_support::readTextFile;
using testing_support::runEventLoopUntil;

TEST(VellumoProgram, ASecondInvocationHandsItsURLToTheRunningWindowAndTheFirstQuitsCleanly)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/urls.log";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_INSTANCE_NAME", "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128));
    env.insert("VELLUMO_URL_LOG", log);
    const QString program = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"vellumo://paste"});
    ASSERT_TRUE(first.waitForStarted());
    // The first start delivers its own URL once its window is up.
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://paste"); }))
        << readTextFile(log).toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://showItemWith?id=ABC"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://showItemWith?id=ABC"); }));
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(VellumoProgram, APastedLinkIsStoredAndShownAndASecondStartOpensItInTheFirst)
{
    testing_support::Sandbox sandbox;
    const QString log = sandbox.path() + "/trail.log";
    const QString pasteboard = sandbox.path() + "/pasteboard.json";
    const QString link = QStringLiteral("https://example.org/end-to-end");
    ASSERT_TRUE(platform::FilePasteboard::write(pasteboard, QStringLiteral("a text beside the link"),
                                                platform::URL::fromString(link)));
    const QString instance = "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_INSTANCE_NAME", instance);
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    env.insert("VELLUMO_URL_LOG", log);
    env.insert("VELLUMO_PASTEBOARD_FILE", pasteboard);
    const QString program = QStringLiteral(VELLUMO_BIN_DIR) + "/vellumo";

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Hand the running instance the paste route once it listens (its socket is in the runtime folder the sandbox
    // gives).
    const QString socket = platform::ApplicationModel::serverPath(instance);
    ASSERT_TRUE(runEventLoopUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(500);
    }));
    ASSERT_TRUE(platform::ApplicationModel::sendToRunningInstance(socket, {"vellumo://paste"}, 30000));

    // The entry reaches the store, and its detail sheet opens.
    QString uuid;
    ASSERT_TRUE(runEventLoopUntil([&] {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
        platform::store::ModelContext context(container);
        for (History *history : context.fetch<History>()) {
            if (history->url() == link)
                uuid = history->uuid();
        }
        return !uuid.isEmpty();
    }));
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("detail history " + uuid); }))
        << readTextFile(log).toStdString();

    // A second start with the entry's link reaches the first instance, whose history list opens it.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://showItemWith?id=" + uuid});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString queue = sandbox.path() + "/data/vellumo/vellumo/analytics-queue.jsonl";
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(log).contains("vellumo://showItemWith?id=" + uuid); }));
    EXPECT_TRUE(runEventLoopUntil([&] { return readTextFile(queue).contains("URLScheme.showItemWith"); }))
        << readTextFile(queue).toStdString() << readTextFile(log).toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
}

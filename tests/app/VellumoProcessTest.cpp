#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Polls a condition; the deadline only bounds a broken run.
template <typename Condition>
bool eventually(Condition condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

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
    ASSERT_TRUE(eventually([&] { return readAll(log).contains("vellumo://paste"); })) << readAll(log).toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"vellumo://showItemWith?id=ABC"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(eventually([&] { return readAll(log).contains("vellumo://showItemWith?id=ABC"); }));
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

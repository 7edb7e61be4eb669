#include "desktop/DesktopWindow.h"
#include "support/HeldWriteLock.h"
#include "support/OwnXServer.h"
#include "support/TestEnvironment.h"

#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <tuple>

using namespace records;
using testing_support::HeldWriteLock;
using testing_support::readTextFile;
using testing_support::runEventLoopUntil;

namespace {

enum class End { displayGoes, sigterm };
enum class Lock { none, releasedWhileEnding, heldPastTheBound };

// The real window on an X server of its own, in a sandbox, ended as a logout or a session manager ends it.
class EndingWindow {
public:
    explicit EndingWindow(const QProcessEnvironment &extra = {})
    {
        m_env = testing_support::desktopWindowEnvironment(m_sandbox, trail());
        m_env.insert("VELLUMO_PASTEBOARD_FILE", pasteboard());
        m_env.insert(extra);
        QDir().mkpath(m_sandbox.appGroup());
    }
    ~EndingWindow()
    {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.kill();
            m_window.waitForFinished();
        }
        m_server.end();
    }

    QString storePath() const { return m_sandbox.appGroup() + "/Tessaly.sqlite"; }
    QString trail() const { return m_sandbox.path() + "/trail.log"; }
    QString pasteboard() const { return m_sandbox.path() + "/pasteboard.json"; }
    QString socket() const
    {
        return m_env.value("XDG_RUNTIME_DIR") + "/vellumo/" + m_env.value("VELLUMO_INSTANCE_NAME");
    }
    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_window.readAllStandardError());
        return m_errors;
    }
    QProcess &process() { return m_window; }

    // Started and drawn.
    bool start()
    {
        if (!m_server.start())
            return false;
        m_env.insert("DISPLAY", m_server.display());
        m_window.setProcessEnvironment(m_env);
        m_window.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {});
        return m_window.waitForStarted() && runEventLoopUntil([this] {
                   return readTextFile(trail()).contains("window drawn") || m_window.state() != QProcess::Running;
               }) && m_window.state() == QProcess::Running;
    }

    // Another start of the program hands the URL over.
    bool hand(const QString &url)
    {
        QProcess newcomer;
        newcomer.setProcessEnvironment(m_env);
        newcomer.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {url});
        return newcomer.waitForFinished(60000) && newcomer.exitCode() == 0;
    }

    // Keys as a person types them on the window's display.
    bool type(const QStringList &keys)
    {
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_server.display());
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(xdotool, {"search", "--pid", QString::number(m_window.processId())});
        if (!search.waitForFinished(30000))
            return false;
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0);
        QProcess press;
        press.setProcessEnvironment(env);
        press.start(xdotool, QStringList{"windowfocus", "--sync", window, "key"} + keys);
        return !window.isEmpty() && press.waitForFinished(30000) && press.exitCode() == 0;
    }

    void end(End how)
    {
        m_ended.start();
        if (how == End::displayGoes)
            m_server.end();
        else
            ::kill(pid_t(m_window.processId()), SIGTERM);
    }
    // The window has begun its end: it said that its display broke, or it stopped listening on its socket.
    bool ending()
    {
        return errors().contains("The connection to the display broke") || !QFileInfo::exists(socket());
    }
    // Ended by itself; how long it took from end().
    bool finished()
    {
        const bool done = m_window.waitForFinished(60000);
        m_took = m_ended.elapsed();
        errors();
        return done;
    }
    qint64 took() const { return m_took; }

    QStringList storedHistory() const
    {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(storePath()));
        platform::store::ModelContext reader(container);
        QStringList texts;
        for (const History *history : reader.fetch<History>())
            texts << history->url();
        return texts;
    }

private:
    testing_support::Sandbox m_sandbox;
    testing_support::OwnXServer m_server;
    QProcessEnvironment m_env;
    QProcess m_window;
    QString m_errors;
    QElapsedTimer m_ended;
    qint64 m_took = 0;
};

bool prerequisitesMissing()
{
    return QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty();
}

// Ends the window as the case says, releasing the store once the window has begun its end where the case says so.
void endAsTheCaseSays(EndingWindow &window, End end, Lock held, std::optional<HeldWriteLock> &lock)
{
    window.end(end);
    if (held == Lock::releasedWhileEnding) {
        ASSERT_TRUE(runEventLoopUntil([&] { return window.ending(); })) << window.errors().toStdString();
        lock->release();
    }
    ASSERT_TRUE(window.finished());
    lock.reset();
    EXPECT_EQ(window.process().exitStatus(), QProcess::NormalExit) << window.errors().toStdString();
    EXPECT_EQ(window.process().exitCode(), 0) << window.errors().toStdString();
    EXPECT_FALSE(QFileInfo::exists(window.socket()));
}

// Each way the window ends (its display goes at a logout, or a session manager tells it to), with the store free,
// with another program's save that ends while the window ends, and with one that outlasts the end's bound.
class ProgramEnd : public testing::TestWithParam<std::tuple<End, Lock>> {
protected:
    End end() const { return std::get<0>(GetParam()); }
    Lock lock() const { return std::get<1>(GetParam()); }
};

std::string caseName(const testing::TestParamInfo<std::tuple<End, Lock>> &info)
{
    const char *const locks[] = {"StoreFree", "StoreReleasedWhileEnding", "StoreHeld"};
    return std::string(std::get<0>(info.param) == End::displayGoes ? "DisplayGoes" : "Sigterm") +
           locks[int(std::get<1>(info.param))];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEnd,
                         testing::Combine(testing::Values(End::displayGoes, End::sigterm),
                                          testing::Values(Lock::none, Lock::releasedWhileEnding,
                                                          Lock::heldPastTheBound)),
                         caseName);

// A code pasted while another program holds the store waits for it; as the window ends it is tried once more, waiting
// for the store within the end's bound: stored when the store frees up meanwhile, else said on the console.
TEST_P(ProgramEnd, APasteWaitingForTheStoreIsStoredAsTheWindowEndsOrSaidToBeLost)
{
    if (prerequisitesMissing())
        GTEST_SKIP() << "no Xvfb or xdotool";
    EndingWindow window;
    const QString text = "https://example.org/pasted-" + QUuid::createUuid().toString(QUuid::Id128);
    QFile pasteboard(window.pasteboard());
    ASSERT_TRUE(pasteboard.open(QIODevice::WriteOnly));
    pasteboard.write("{\"string\": \"" + text.toUtf8() + "\"}");
    pasteboard.close();
    ASSERT_TRUE(window.start()) << window.errors().toStdString();

    std::optional<HeldWriteLock> held;
    if (lock() != Lock::none) {
        held.emplace(window.storePath());
        ASSERT_TRUE(held->held());
    }
    ASSERT_TRUE(window.hand("vellumo://paste"));
    // Its sheet opens once the add has been tried.
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(window.trail()).contains("detail history "); }));
    endAsTheCaseSays(window, end(), lock(), held);

    const bool lost = lock() == Lock::heldPastTheBound;
    EXPECT_EQ(window.storedHistory().contains(text), !lost) << window.errors().toStdString();
    EXPECT_EQ(window.errors().contains("Not stored as the program ends (database is locked): a code of " +
                                         QString::number(text.size()) + " characters"),
              lost)
        << window.errors().toStdString();
}

// A deletion waiting for the store as the window ends is written within the end's one bound, else said on the
// console once; the window never waits past that bound, however many saves are left.
TEST_P(ProgramEnd, ADeletionWaitingForTheStoreIsWrittenAsTheWindowEndsOrSaidToBeLost)
{
    if (prerequisitesMissing())
        GTEST_SKIP() << "no Xvfb or xdotool";
    // A save the store refuses is said at once, rather than tried again for a while.
    QProcessEnvironment bound;
    bound.insert("VELLUMO_BUSY_STORE_WAIT", "0");
    EndingWindow window(bound);
    const QString text = "https://example.org/deleted-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(window.storePath()));
        platform::store::ModelContext context(container);
        context.insert(new History(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                   QDateTime::currentDateTimeUtc(), text));
        context.save();
    }
    ASSERT_TRUE(window.start()) << window.errors().toStdString();

    // Shift+Tab reaches the last row, the only history entry; Delete deletes it.
    std::optional<HeldWriteLock> held;
    ASSERT_TRUE(window.type({"shift+Tab"}));
    if (lock() != Lock::none) {
        held.emplace(window.storePath());
        ASSERT_TRUE(held->held());
    }
    ASSERT_TRUE(window.type({"Delete"}));
    if (held)
        ASSERT_TRUE(runEventLoopUntil([&] { return window.errors().contains("database is locked"); }));
    else
        ASSERT_TRUE(runEventLoopUntil([&] { return window.storedHistory().isEmpty(); }));
    endAsTheCaseSays(window, end(), lock(), held);

    const bool lost = lock() == Lock::heldPastTheBound;
    EXPECT_EQ(window.storedHistory().contains(text), lost) << window.errors().toStdString();
    const QStringList lines = window.errors().split('\n');
    EXPECT_EQ(lines.count("Not written as the program ends (database is locked): the deletion of 1 History record"),
              lost ? 1 : 0)
        << window.errors().toStdString();
    // Only the save before the end said it alone.
    EXPECT_EQ(lines.count("database is locked"), lock() == Lock::none ? 0 : 1) << window.errors().toStdString();
    // One bound for the whole end (ten seconds): well before a second one would have passed.
    EXPECT_LT(window.took(), 20000);
}

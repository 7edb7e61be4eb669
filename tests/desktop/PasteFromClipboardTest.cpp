/*
 * Runs the built program as a separate process on an X display and checks that clicking its paste
 * button stores the text this test put on the X clipboard. The test first takes ownership of the
 * clipboard, then starts the program with the shared desktop environment minus the pasteboard-file
 * variable. It waits for the trail log to give the button's geometry and clicks the button's
 * centre through xdotool. It then polls the store until a History entry equal to the text appears,
 * and finally stops the program with SIGTERM, expecting exit code 0.
 */
#include "DesktopWindow.h"
#include "support/TestEnvironment.h"

#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

using namespace records;
using testing_support::readTextFile;
using testing_support::runEventLoopUntil;

// As a person on a desktop: a text copied in another program, the window drawn with OpenGL on an X display, the paste
// button clicked with the X server's own pointer; the code lands in the store.
TEST(Desktop, TheRealWindowPastesTheXClipboardWhenItsPasteButtonIsClicked)
{
    // The click goes through the X server, so only the xcb platform can run this.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is missing; tools/install-deps installs it";

    testing_support::Sandbox sandbox;
    // A fresh UUID makes the text unique, so a matching History entry can only come from this
    // run's paste.
    const QString text = QStringLiteral("copied on the desktop ") + QUuid::createUuid().toString(QUuid::Id128);
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    // Setting the X clipboard is asynchronous; until this process owns the selection, the program
    // could read older content.
    ASSERT_TRUE(runEventLoopUntil([] { return QGuiApplication::clipboard()->ownsClipboard(); }));

    const QString trail = sandbox.path() + QStringLiteral("/trail.log");
    QProcessEnvironment env = testing_support::desktopWindowEnvironment(sandbox, trail);
    // The paste should read the X clipboard, so the environment passed on must not carry this
    // variable.
    env.remove(QStringLiteral("VELLUMO_PASTEBOARD_FILE"));

    QProcess vellumo;
    vellumo.setProcessEnvironment(env);
    vellumo.setProcessChannelMode(QProcess::ForwardedChannels);
    vellumo.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {});
    ASSERT_TRUE(vellumo.waitForStarted());

    // Once the window has drawn, its trail tells the renderer and where the paste button is on the screen.
    const QRegularExpression buttonLine(QStringLiteral("^geometry pasteButton (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
                                        QRegularExpression::MultilineOption);
    QRegularExpressionMatch button;
    // The trail is re-read each turn until the geometry line appears; the assignment inside the
    // lambda keeps the last match for the centre computed below.
    ASSERT_TRUE(runEventLoopUntil([&] { return (button = buttonLine.match(readTextFile(trail))).hasMatch(); }))
        << readTextFile(trail).toStdString();
    EXPECT_TRUE(readTextFile(trail).contains(QStringLiteral("window drawn with opengl\n")))
        << readTextFile(trail).toStdString();
    // The centre is origin plus half the size: a button at 100,40 sized 80 by 30 is clicked at
    // 140,55.
    const int x = button.captured(1).toInt() + button.captured(3).toInt() / 2;
    const int y = button.captured(2).toInt() + button.captured(4).toInt() / 2;

    QProcess click;
    // With --sync, xdotool waits until the pointer has really moved before pressing button 1.
    click.start(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                          QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(click.waitForFinished(30000));
    ASSERT_EQ(click.exitCode(), 0) << click.readAllStandardError().toStdString();

    // Each poll builds its own container and context over the sandbox's sqlite file, so every
    // check reads the store anew rather than reusing an earlier fetch.
    const auto stored = [&] {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
        platform::store::ModelContext context(container);
        for (History *history : context.fetch<History>()) {
            if (history->url() == text)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(runEventLoopUntil(stored)) << readTextFile(trail).toStdString();

    ::kill(pid_t(vellumo.processId()), SIGTERM);
    ASSERT_TRUE(vellumo.waitForFinished(60000));
    EXPECT_EQ(vellumo.exitCode(), 0);
}

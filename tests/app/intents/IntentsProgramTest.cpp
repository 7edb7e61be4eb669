#include "IntentsFixture.h"

#include "platform/foundation/PrivateGroup.h"

#include "scenes/CodePayloads.h"
#include "scenes/CodeScenes.h"
#include "support/LargePicture.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

class IntentsProgramTest : public IntentsFixture {
protected:
    // The programs' folders in the sandbox, the single-instance socket among them.
    QProcessEnvironment sandboxEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
        environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
        environment.insert("XDG_DATA_HOME", sandbox.path() + "/data");
        environment.insert("XDG_CACHE_HOME", sandbox.path() + "/cache");
        environment.insert("XDG_RUNTIME_DIR", sandbox.runtimeFolder());
        environment.remove("VELLUMO_INSTANCE_NAME");
        return environment;
    }

    ProgramRun runProgram(const QString &program, const QProcessEnvironment &environment, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(90000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // What a window started in the sandbox is given: offscreen, with the trail of the URLs it carries out.
    QProcessEnvironment startedWindowEnvironment(const QString &trail) const
    {
        QProcessEnvironment environment = sandboxEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("VELLUMO_URL_LOG", trail);
        return environment;
    }

    // The window, offscreen, with the trail of the URLs it carries out; running once it has drawn.
    void startWindow(QProcess &window, QProcessEnvironment environment, const QString &trail)
    {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("VELLUMO_URL_LOG", trail);
        window.setProcessEnvironment(environment);
        window.start(VELLUMO_BIN_DIR "/vellumo", {});
        ASSERT_TRUE(window.waitForStarted());
        ASSERT_TRUE(testing_support::runEventLoopUntil([&] {
            return testing_support::readTextFile(trail).contains("window drawn") || window.state() != QProcess::Running;
        }));
        ASSERT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
    }

    // With a file size limit, a write past it fails in the program as on a full disk.
    ProgramRun run(const QStringList &arguments, std::optional<rlim_t> fileSizeLimit = std::nullopt)
    {
        const QString program = QStringLiteral(VELLUMO_BIN_DIR "/vellumo-intents");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the vellumo-intents program first";
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELLUMO_APP_GROUP_DIR", appGroup.isEmpty() ? sandbox.appGroup() : appGroup);
        environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
        environment.insert("XDG_DATA_HOME", sandbox.path() + "/data");
        process.setProcessEnvironment(environment);
        if (fileSizeLimit)
            process.setChildProcessModifier([limit = *fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit size{limit, limit};
                setrlimit(RLIMIT_FSIZE, &size);
            });
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString appGroup; // the sandbox's when empty
};

TEST_F(IntentsProgramTest, ListsTheIntentsAndRefusesWhatItDoesNotKnow)
{
    const ProgramRun list = run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(list.out.startsWith("intent \"Scan QR Code from Image\" (ScanQRFromImageIntent), returns Text\n"))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("  --saveToHistory: Boolean \"Save to history\", default true\n"));
    EXPECT_TRUE(list.out.contains("intent \"Show Favorite QR Code\" (ShowFavoriteIntent), opens the application\n"));
    EXPECT_TRUE(list.out.contains("  --openAfterScan: Boolean \"Open after scan\", default true\n"));
    EXPECT_TRUE(list.out.contains("  phrase: Scan QR Code with Vellumo\n"));

    const ProgramRun unknown = run({"run", "Code Scanner", "--openAfterScan", "true", "--camera", "back"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(unknown.err.contains("usage: vellumo-intents")) << unknown.err.toStdString();
}

TEST_F(IntentsProgramTest, AnswersFromTheSharedStore)
{
    addFavorite("0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F", 2, "Menu", "https://example.com/menu");
    const ProgramRun entities = run({"entities", "--default"});
    EXPECT_EQ(entities.code, 0) << entities.err.toStdString();
    EXPECT_EQ(entities.out, "0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F\tMenu\thttps://example.com/menu\n");

    const QString note = writeFile("note.txt", "plain words");
    const ProgramRun failed = run({"run", "Scan QR Code from Image", "--image", note});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, QString("cannot read the file %1: not an image in a format this program reads\n"
                                  "The input file is not image.\n")
                              .arg(note));

    // An endless device is refused from what it is, not read until memory runs out.
    const ProgramRun endless = run({"run", "Scan QR Code from Image", "--image", "/dev/zero"});
    EXPECT_NE(endless.code, 0);
    EXPECT_TRUE(endless.err.contains("cannot read the file /dev/zero: it is not a regular file"))
        << endless.err.toStdString();
}

TEST_F(IntentsProgramTest, TakesParametersAsNameEqualsValueAndSaysWhyAPictureCannotBeRead)
{
    const QString code = writeCode("https://example.com/typed");
    const ProgramRun typed = run({"run", "Scan QR Code from Image", "--image=" + code, "--saveToHistory=false"});
    EXPECT_EQ(typed.code, 0) << typed.err.toStdString();
    EXPECT_EQ(typed.out, "https://example.com/typed\n");
    EXPECT_TRUE(historyTexts().isEmpty());

    // A sound picture, but more pixels than the reader decodes.
    const QString hugePath = sandbox.path() + "/huge.png";
    ASSERT_TRUE(testing_support::writeLargePNG(hugePath, 20000, 20000));
    const ProgramRun tooLarge = run({"run", "Scan QR Code from Image", "--image", hugePath});
    EXPECT_EQ(tooLarge.code, 1);
    // After Qt's own warning, the reason and the intent's message.
    EXPECT_TRUE(tooLarge.err.endsWith(
        QString("\ncannot read the file %1: the picture is too large to decode (20000 x 20000 pixels)\n"
                "The input file is not image.\n")
            .arg(hugePath)))
        << tooLarge.err.toStdString();
}

// Whatever keeps the picture from being read, the scan fails alike: the reason first, then the intent's message.
TEST_F(IntentsProgramTest, APictureThatCannotBeReadFailsWithTheReasonFirst)
{
    ASSERT_TRUE(QDir(sandbox.path()).mkdir("folder"));
    const QString oversized = sandbox.path() + "/oversized.png";
    {
        QFile out(oversized);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(256 * 1024 * 1024 + 1)); // sparse
    }
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {sandbox.path() + "/missing.png", "No such file or directory"},
        {sandbox.path() + "/folder", "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {oversized, "it is larger than 256 MB"},
        {writeFile("note.png", "plain words"), "not an image in a format this program reads"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ProgramRun failed = run({"run", "Scan QR Code from Image", "--image", c.path});
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(failed.err,
                  QString("cannot read the file %1: %2\nThe input file is not image.\n").arg(c.path, c.reason));
    }
}

// "--" ends the options, as in the other programs: only the title may follow it.
TEST_F(IntentsProgramTest, TakesADoubleDashAsTheEndOfTheOptions)
{
    const QString code = writeCode("https://example.com/dashes");
    for (const QStringList &arguments :
         {QStringList{"run", "Scan QR Code from Image", "--image", code, "--saveToHistory=false", "--"},
          QStringList{"run", "--image=" + code, "--saveToHistory", "false", "--", "Scan QR Code from Image"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun dashed = run(arguments);
        EXPECT_EQ(dashed.code, 0) << dashed.err.toStdString();
        EXPECT_EQ(dashed.out, "https://example.com/dashes\n");
    }
    const ProgramRun afterTheEnd = run({"run", "Scan QR Code from Image", "--", "--image", code});
    EXPECT_EQ(afterTheEnd.code, 2);
    EXPECT_TRUE(afterTheEnd.err.contains("usage: vellumo-intents")) << afterTheEnd.err.toStdString();
    EXPECT_TRUE(historyTexts().isEmpty());
}

TEST_F(IntentsProgramTest, ScansCodesInTheirCharacterSetAndBinaryOnesAsNoCode)
{
    using scenes::Segment;
    const QString latin1 = QStringLiteral("Café crème\r\nÀ bientôt");
    const QString japanese = QStringLiteral("詳しくはこちら\r\nhttps://example.jp/menu");
    const QString gs1 = QStringLiteral("0109501101530003" "10AB-12\x1d" "21XYZ");
    const struct {
        const char *name;
        std::vector<Segment> segments;
        QString out; // empty when the scan fails
    } cases[] = {
        {"ISO-8859-1 without ECI", {{Segment::bytes, latin1.toLatin1()}}, latin1},
        {"Shift_JIS in Kanji mode", scenes::kanjiAndByteSegments(QStringEncoder("Shift_JIS").encode(japanese)), japanese},
        {"UTF-8 without ECI", {{Segment::bytes, QByteArray("Grüße aus Köln")}}, QStringLiteral("Grüße aus Köln")},
        {"GS1", {{Segment::gs1, {}}, {Segment::numeric, "0109501101530003"}, {Segment::alphanumeric, "10AB-12%21XYZ"}}, gs1},
        {"binary", {{Segment::bytes, QByteArray("PK\x03\x04\x14\0\x08\0", 8)}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString image = writeImage(QStringLiteral("code.png"),
                                         scenes::onPaper(scenes::makeCodeOfSegments(c.segments, scenes::Level::M, {}), 4));
        const ProgramRun scan =
            run({"run", "Scan QR Code from Image", "--image", image, "--trim", "false", "--saveToHistory", "false"});
        if (c.out.isEmpty()) {
            EXPECT_EQ(scan.code, 1);
            EXPECT_EQ(scan.err, "QR code not found.\n");
        } else {
            EXPECT_EQ(scan.code, 0) << scan.err.toStdString();
            EXPECT_EQ(scan.out, c.out + "\n");
        }
    }

    // As the intent runs by default: the link of a Japanese text, kept in the history.
    const QString image = writeImage(
        QStringLiteral("code.png"),
        scenes::onPaper(scenes::makeCodeOfSegments({{Segment::bytes, QStringEncoder("Shift_JIS").encode(japanese)}},
                                                   scenes::Level::M, {}),
                        4));
    const ProgramRun scan = run({"run", "Scan QR Code from Image", "--image", image});
    EXPECT_EQ(scan.out, "https://example.jp/menu\n") << scan.err.toStdString();
    EXPECT_EQ(historyTexts(), QStringList{"https://example.jp/menu"});
}

TEST_F(IntentsProgramTest, KeepsTheStoreWhereTheUsersLinkLeads)
{
    // The data moved to another disk, with a link in its old place.
    const QString disk = sandbox.path() + "/disk/vellumo";
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QFile::link(disk, sandbox.appGroup()));
    const ProgramRun scan = run({"run", "Scan QR Code from Image", "--image", writeCode("https://example.com/linked")});
    ASSERT_EQ(scan.code, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.out, "https://example.com/linked\n");
    EXPECT_TRUE(QFile::exists(disk + "/Tessaly.sqlite"));
    EXPECT_EQ(historyTexts(), QStringList{"https://example.com/linked"});
}

// Where each user has a group of their own, the usual umask is 002 and a folder the user makes is 0775.
TEST_F(IntentsProgramTest, AFolderOnlyTheUsersGroupMayWriteToIsUsedAndOneOthersMayWriteToIsRefused)
{
    const bool privateGroup = platform::isUsersPrivateGroup(::getegid(), ::geteuid());
    const QString image = writeCode("https://example.com/umask");
    const struct {
        const char *name;
        mode_t mode;
        bool linked;
        int exitCode;
        int modeAfter;
    } cases[] = {
        {"our own folder, open to the user's group", 0775, false, 0, 0700},
        {"a folder the user linked, open to the user's group", 0775, true, 0, 0775},
        {"our own folder, open to all", 0777, false, 1, 0777},
        {"a folder the user linked, open to all", 0777, true, 1, 0777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exitCode == 0 && !privateGroup)
            continue; // the user's primary group is not theirs alone here
        const QString folder = sandbox.path() + "/" + c.name;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        appGroup = folder;
        if (c.linked) {
            appGroup = sandbox.path() + "/link to " + c.name;
            ASSERT_TRUE(QFile::link(folder, appGroup));
        }
        const ProgramRun scan = run({"run", "Scan QR Code from Image", "--image", image});
        EXPECT_EQ(scan.code, c.exitCode) << scan.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(folder + "/Tessaly.sqlite"), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_TRUE(scan.err.contains(folder)) << scan.err.toStdString();
            EXPECT_TRUE(scan.err.contains("chmod go-w")) << scan.err.toStdString();
        }
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(int(status.st_mode & 07777), c.modeAfter);
    }
}

TEST_F(IntentsProgramTest, AScanThatCannotBeSavedOnAFullDiskFails)
{
    // The store is open here as in a running window, so the program has nothing to create before its save.
    addHistory("https://example.com/old", QDateTime::currentDateTimeUtc());
    const QString image = writeCode("https://example.com/new");
    const QStringList scan{"run", "Scan QR Code from Image", "--image", image};

    const ProgramRun full = run(scan, 4096);
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.out, "");
    // The store's error, then the intent's.
    EXPECT_EQ(full.err.count('\n'), 2) << full.err.toStdString();
    EXPECT_TRUE(full.err.endsWith("\nThe code could not be saved to the history.\n")) << full.err.toStdString();
    EXPECT_EQ(historyTexts(), QStringList{"https://example.com/old"});

    // Not asked to save, the code is read on a full disk too; with room again it is saved.
    const ProgramRun unsaved = run(scan + QStringList{"--saveToHistory", "false"}, 4096);
    EXPECT_EQ(unsaved.code, 0) << unsaved.err.toStdString();
    EXPECT_EQ(unsaved.out, "https://example.com/new\n");
    const ProgramRun saved = run(scan);
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_EQ(historyTexts(), (QStringList{"https://example.com/new", "https://example.com/old"}));
}

TEST_F(IntentsProgramTest, TheOpeningIntentsSucceedOnlyWhenTheWindowTookTheirURL)
{
    const QString favorite = "0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F";
    addFavorite(favorite, 0, QString("Menu"), "https://example.com/menu");
    struct Opening {
        QStringList arguments;
        QString url;
    };
    const Opening openings[] = {
        {{"run", "Code Scanner"}, "vellumo://scan?openAfterScan=true"},
        {{"run", "Show Favorite QR Code", "--target", favorite}, "vellumo://showItemWith?id=" + favorite},
    };
    const QProcessEnvironment environment = sandboxEnvironment();

    // No window's program to start: the intents alone in a folder, nothing on the search path.
    const QString alone = sandbox.path() + "/alone";
    ASSERT_TRUE(QDir().mkpath(alone));
    ASSERT_TRUE(QFile::copy(VELLUMO_BIN_DIR "/vellumo-intents", alone + "/vellumo-intents"));
    QProcessEnvironment nowhere = environment;
    nowhere.insert("PATH", alone + "/nothing");
    // No display for the window they start.
    QProcessEnvironment noDisplay = environment;
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    noDisplay.insert("DISPLAY", ":65000");
    noDisplay.remove("WAYLAND_DISPLAY");
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.arguments.join(' ').toStdString());
        const ProgramRun lost = runProgram(alone + "/vellumo-intents", nowhere, opening.arguments);
        EXPECT_EQ(lost.code, 1);
        EXPECT_TRUE(lost.err.contains("vellumo")) << lost.err.toStdString();
        const ProgramRun headless = runProgram(VELLUMO_BIN_DIR "/vellumo-intents", noDisplay, opening.arguments);
        EXPECT_EQ(headless.code, 1);
        EXPECT_TRUE(headless.err.contains("could not connect to display")) << headless.err.toStdString();
    }

    // The running window takes them.
    const QString trail = sandbox.path() + "/trail.log";
    QProcess window;
    ASSERT_NO_FATAL_FAILURE(startWindow(window, environment, trail));
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.arguments.join(' ').toStdString());
        const ProgramRun opened = runProgram(VELLUMO_BIN_DIR "/vellumo-intents", environment, opening.arguments);
        EXPECT_EQ(opened.code, 0) << opened.err.toStdString();
        EXPECT_TRUE(testing_support::runEventLoopUntil(
            [&] { return testing_support::readTextFile(trail).split('\n').contains(opening.url); }))
            << testing_support::readTextFile(trail).toStdString();
    }
    ::kill(pid_t(window.processId()), SIGTERM);
    EXPECT_TRUE(window.waitForFinished(60000));
}

TEST_F(IntentsProgramTest, AnOpeningIntentFailsWhenTheRunningWindowDoesNotTakeItsURL)
{
    const QProcessEnvironment environment = sandboxEnvironment();
    const QString trail = sandbox.path() + "/trail.log";
    QProcess window;
    ASSERT_NO_FATAL_FAILURE(startWindow(window, environment, trail));

    // Stopped for longer than the intent waits for the window's answer.
    ::kill(pid_t(window.processId()), SIGSTOP);
    const ProgramRun stalled =
        runProgram(VELLUMO_BIN_DIR "/vellumo-intents", environment, {"run", "Code Scanner"});
    ::kill(pid_t(window.processId()), SIGCONT);
    EXPECT_EQ(stalled.code, 1);
    EXPECT_FALSE(stalled.err.isEmpty());

    // Nor is its URL carried out later: the window carries out the next one alone.
    const QStringList later{"run", "Code Scanner", "--openAfterScan", "false"};
    const ProgramRun taken = runProgram(VELLUMO_BIN_DIR "/vellumo-intents", environment, later);
    EXPECT_EQ(taken.code, 0) << taken.err.toStdString();
    ASSERT_TRUE(testing_support::runEventLoopUntil(
        [&] { return testing_support::readTextFile(trail).contains("vellumo://scan?openAfterScan=false"); }));
    EXPECT_FALSE(testing_support::readTextFile(trail).contains("vellumo://scan?openAfterScan=true"))
        << testing_support::readTextFile(trail).toStdString();
    ::kill(pid_t(window.processId()), SIGTERM);
    EXPECT_TRUE(window.waitForFinished(60000));
}

// The process that serves the single-instance socket (the kernel's word), or 0.
pid_t instancePid(const QString &socket)
{
    QLocalSocket probe;
    probe.connectToServer(socket);
    if (!probe.waitForConnected(5000))
        return 0;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    ::getsockopt(int(probe.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length);
    return credentials.pid;
}

// Ends the window an intent started, which runs in a session of its own.
void endStartedWindow(const QString &socket)
{
    const pid_t pid = instancePid(socket);
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(testing_support::runEventLoopUntil([pid] { return ::kill(pid, 0) != 0; }));
}

TEST_F(IntentsProgramTest, AnOpeningIntentLeavesTheWindowItStartsNoneOfItsStreams)
{
    const QString trail = sandbox.path() + "/trail.log";
    const QProcessEnvironment environment = startedWindowEnvironment(trail);
    const QString socket = sandbox.runtimeFolder() + "/vellumo/instance";

    // As a shell reads what the intent says: to the end of its output, which the started window must not hold.
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start("sh", {"-c", "\"$0\" run 'Code Scanner' 2>&1 | cat", VELLUMO_BIN_DIR "/vellumo-intents"});
    const bool returned = shell.waitForFinished(60000);
    const auto cleanUp = qScopeGuard([&] {
        endStartedWindow(socket);
        shell.kill();
        shell.waitForFinished();
    });
    ASSERT_TRUE(returned) << "the intent's output stayed open while the window ran";
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardOutput().toStdString();
    EXPECT_TRUE(testing_support::readTextFile(trail).contains("vellumo://scan?openAfterScan=true"));
    EXPECT_NE(instancePid(socket), 0);
    // Its errors go to a log of the user's own.
    struct stat log {};
    ASSERT_EQ(::stat(QFile::encodeName(socket + ".log").constData(), &log), 0);
    EXPECT_EQ(log.st_mode & 0777, 0600u);
}

// A window on its way out (its socket gone, its lock held while it writes what is pending): the intent waits for it,
// then starts a fresh window that opens its URL.
TEST_F(IntentsProgramTest, AnOpeningIntentWhileTheWindowIsEndingOpensAFreshWindow)
{
    const QString trail = sandbox.path() + "/trail.log";
    const QProcessEnvironment environment = startedWindowEnvironment(trail);
    const int ending = testing_support::holdEndingInstance(sandbox.runtimeFolder());
    ASSERT_GE(ending, 0);

    QProcess intent;
    intent.setProcessEnvironment(environment);
    intent.start(VELLUMO_BIN_DIR "/vellumo-intents", {"run", "Code Scanner", "--openAfterScan", "false"});
    ASSERT_TRUE(intent.waitForStarted());
    QThread::msleep(2000); // the ending one outlasts the start of the window the intent starts
    ::close(ending);
    const auto cleanUp = qScopeGuard([&] { endStartedWindow(sandbox.runtimeFolder() + "/vellumo/instance"); });
    ASSERT_TRUE(intent.waitForFinished(90000));
    EXPECT_EQ(intent.exitCode(), 0) << intent.readAllStandardError().toStdString();
    EXPECT_TRUE(testing_support::readTextFile(trail).contains("vellumo://scan?openAfterScan=false"));
}

// Whether a thread of the program sleeps, as the store's writers do while another program holds the write lock.
bool waitsForTheStore(const QProcess &process)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(process.processId());
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (testing_support::readTextFile(tasks + "/" + task + "/wchan").contains("nanosleep"))
            return true;
    return false;
}

// Whether the kernel names what a sleeping thread waits in: some show only "0" (as to a program of a lesser user).
bool kernelTellsSleepers()
{
    std::atomic<pid_t> sleeper{0};
    std::atomic<bool> done{false};
    std::thread thread([&] {
        sleeper = ::gettid();
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const bool tells = testing_support::runEventLoopUntil(
        [&] {
            return sleeper != 0 &&
                   testing_support::readTextFile(QStringLiteral("/proc/self/task/%1/wchan").arg(sleeper.load()))
                       .contains("nanosleep");
        },
        5000);
    done = true;
    thread.join();
    return tells;
}

TEST_F(IntentsProgramTest, ProgramsSavingTheSameCodeBehindAHeldWriteLockKeepTheHistoryRules)
{
    if (!kernelTellsSleepers())
        GTEST_SKIP() << "this kernel does not tell where a thread sleeps (/proc/*/wchan)";
    // A full history, in the order the programs keep it.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        addHistory(QString("https://example.com/%1").arg(i), start.addSecs(i));
        expected.prepend(QString("https://example.com/%1").arg(i));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    environment.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    const QString storePath = sandbox.appGroup() + "/Tessaly.sqlite";

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString text = QString("https://example.com/shared/%1").arg(round);
        const QString image = writeCode(text);
        environment.insert("VELLUMO_SENDLET_SNAPSHOT", sandbox.path() + QString("/sendlet-%1.png").arg(round));

        // Another program's long save holds the write lock while the three start and read; each is let in only once
        // all of them wait for it.
        sqlite3 *holder = nullptr;
        ASSERT_EQ(sqlite3_open(storePath.toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const auto releaseLock = [&] {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        };
        auto release = qScopeGuard(releaseLock);
        std::vector<std::unique_ptr<QProcess>> programs;
        const QStringList scan{"run", "Scan QR Code from Image", "--image", image};
        for (const auto &[program, arguments] : {std::pair{VELLUMO_BIN_DIR "/vellumo-intents", scan},
                                                 std::pair{VELLUMO_BIN_DIR "/vellumo-intents", scan},
                                                 std::pair{VELLUMO_BIN_DIR "/sendlet", QStringList{"--url", text}}}) {
            auto &process = programs.emplace_back(std::make_unique<QProcess>());
            process->setProcessEnvironment(environment);
            process->start(program, arguments);
        }
        // Bounded well within the store's wait, so none of them gives up. Sendlet does not sleep on the lock: it
        // shows its sheet at once and tries again on its event loop.
        const QString sendletSheet = environment.value("VELLUMO_SENDLET_SNAPSHOT");
        const auto allWait = [&] {
            return waitsForTheStore(*programs[0]) && waitsForTheStore(*programs[1]) && QFile::exists(sendletSheet);
        };
        ASSERT_TRUE(testing_support::runEventLoopUntil(allWait, 6000))
            << "not every program came to wait for the store";
        release.dismiss();
        releaseLock();

        for (const auto &process : programs) {
            EXPECT_TRUE(process->waitForFinished(60000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        expected.prepend(text);
        expected = expected.mid(0, DataModel::historyCap);
        EXPECT_EQ(historyTexts().join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

} // namespace

#include "ExtensionFixture.h"

#include "support/HeldWriteLock.h"
#include "support/LargePicture.h"
#include "support/OwnXServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

using namespace records;

using namespace extension_tests;

namespace {

// The real program, offscreen, in the sandbox's fresh app group. Each run writes its window once the sheet or the
// alert is up and then leaves the way a user would.
class SendletProgram : public ExtensionTest {
protected:
    struct Run {
        int exitCode = -1;
        QStringList console;
        QImage snapshot;
    };

    Run run(const QStringList &arguments, const QString &workingDirectory = {})
    {
        return collect(*launch(arguments, workingDirectory));
    }

    // With `leaves` false, the program stays until it is ended from outside; `environment` adds to its own.
    std::unique_ptr<QProcess> launch(const QStringList &arguments, const QString &workingDirectory = {},
                                     bool leaves = true, const QProcessEnvironment &environment = {})
    {
        QFile::remove(snapshotFile());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
        env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
        env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
        if (leaves)
            env.insert("VELLUMO_SENDLET_SNAPSHOT", snapshotFile());
        env.insert(environment);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workingDirectory);
        process->start(QStringLiteral(VELLUMO_BIN_DIR "/sendlet"), arguments);
        return process;
    }

    // `console`: what was read from standard error while the program ran.
    Run collect(QProcess &process, const QString &console = {})
    {
        Run result;
        // The bound only ends a broken run.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.console =
            (console + QString::fromUtf8(process.readAllStandardError())).split('\n', Qt::SkipEmptyParts);
        result.snapshot = QImage(snapshotFile());
        return result;
    }

    // Until the running program has written the text on standard error; what it wrote is added to `console`.
    static bool awaitConsole(QProcess &process, QString &console, const QString &text)
    {
        testing_support::runEventLoopUntil([&] {
            console += QString::fromUtf8(process.readAllStandardError());
            return console.contains(text) || process.state() == QProcess::NotRunning;
        });
        return console.contains(text);
    }

    QString snapshotFile() const { return sandbox.path() + "/snapshot.png"; }

    QString writeImage(const QString &name, const std::optional<QString> &code)
    {
        const QString path = sandbox.path() + "/" + name;
        EXPECT_TRUE(picture(code).save(path, "PNG"));
        return path;
    }

    // The store as the application would see it after the run.
    QStringList saved(bool favorites)
    {
        DataModel::resetShared(std::make_shared<DataModel>(std::make_shared<platform::store::ModelContainer>(
            DataModel::schema(), DataMigrationPlan::plan(),
            DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"))));
        return favorites ? savedURLs<Favorite>() : savedURLs<History>();
    }
};

TEST_F(SendletProgram, ASharedImageStoresItsCodeAndShowsIt)
{
    // This process keeps the store open meanwhile, as a running application would.
    storeHistory("https://orvanek.example/earlier");
    const Run result = run({"--image", writeImage("code.png", QString("https://orvanek.example/from-image")),
                            "--url", "https://orvanek.example/page"});
    EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    QStringList seen;
    for (const History *entry : main().fetch<History>())
        seen << entry->url();
    EXPECT_EQ(seen, (QStringList{"https://orvanek.example/from-image", "https://orvanek.example/earlier"}));
    ASSERT_FALSE(result.snapshot.isNull());
    // The window shows the code: its QR image reads back as the text.
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(result.snapshot), QString("https://orvanek.example/from-image"));
    EXPECT_TRUE(result.console.contains("Load image"));
    EXPECT_TRUE(result.console.contains("Load url"));
}

TEST_F(SendletProgram, AFavouritesTextLeavesNoHistoryEntryOnceTheProgramHasEnded)
{
    storeFavorite("https://orvanek.example/door", 1, QString("Door"));
    const Run result = run({"--text", "https://orvanek.example/door"});
    EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    EXPECT_TRUE(result.console.contains("Should delete"));
    EXPECT_TRUE(saved(false).isEmpty());
    EXPECT_EQ(saved(true), QStringList{"https://orvanek.example/door"});
}

TEST_F(SendletProgram, ATextFileInUTF16IsStoredAsItsText)
{
    const QString text = QStringLiteral("https://orvanek.example/grüße");
    const QString note = sandbox.path() + "/note.txt";
    {
        QFile out(note);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text));
    }
    const Run result = run({note});
    EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    EXPECT_TRUE(result.console.contains("Load text"));
    EXPECT_EQ(saved(false), QStringList{text});
}

TEST_F(SendletProgram, ABrokenTextFileSharedTwiceIsOneEntryOfTheTextAsStored)
{
    // UTF-16 with half of a pair alone in the middle and an odd byte at the end.
    const QString note = sandbox.path() + "/broken.txt";
    {
        QFile out(note);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("\xff\xfe" "a\0" "\x3d\xd8" "b\0" "c", 9));
    }
    for (int share = 0; share < 2; ++share) {
        const Run result = run({note});
        EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    }
    const QString bad(QChar::ReplacementCharacter);
    EXPECT_EQ(saved(false), QStringList{"a" + bad + "b" + bad});
}

TEST_F(SendletProgram, WithNothingUsableItEndsAfterItsAlert)
{
    const Run result = run({"--image", writeImage("plain.png", std::nullopt), "--image", sandbox.path() + "/missing.png",
                            "--url", "not a link"});
    EXPECT_EQ(result.exitCode, 1) << result.console.join('\n').toStdString();
    EXPECT_FALSE(result.snapshot.isNull());
    for (const QString &line : {QString("Load image"), QString("Load url"), QString("“not a link” is no URL.")})
        EXPECT_TRUE(result.console.contains(line)) << line.toStdString();
    EXPECT_TRUE(result.console.join('\n').contains("missing.png"));
    EXPECT_TRUE(saved(false).isEmpty());
}

// Behind another program's long save the sheet shows at once; the code is stored once the store is free, and the
// program ends well.
TEST_F(SendletProgram, ACodeBehindAnotherProgramsSaveIsStoredOnceTheStoreIsFree)
{
    testing_support::HeldWriteLock lock(sandbox.appGroup() + "/Tessaly.sqlite");
    ASSERT_TRUE(lock.held());
    std::unique_ptr<QProcess> process = launch({"--text", "https://orvanek.example/late"});
    ASSERT_TRUE(testing_support::runEventLoopUntil([&] {
        return QFile::exists(snapshotFile()) || process->state() == QProcess::NotRunning;
    }));
    lock.release();
    const Run result = collect(*process);
    EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    EXPECT_EQ(saved(false), QStringList{"https://orvanek.example/late"});
}

// A store held past the bound: the program says the code was not saved, ends in failure and stores nothing later.
TEST_F(SendletProgram, ACodeTheStoreRefusesPastTheBoundIsNotStoredAndTheProgramFails)
{
    testing_support::ScopedEnv bound("VELLUMO_BUSY_STORE_WAIT", "1");
    testing_support::HeldWriteLock lock(sandbox.appGroup() + "/Tessaly.sqlite");
    ASSERT_TRUE(lock.held());
    const Run result = run({"--text", "https://orvanek.example/refused"});
    lock.release();
    EXPECT_EQ(result.exitCode, 1) << result.console.join('\n').toStdString();
    EXPECT_TRUE(result.console.contains("The code could not be saved: database is locked"))
        << result.console.join('\n').toStdString();
    EXPECT_TRUE(saved(false).isEmpty());
}

// On a full disk the code is not kept for later: the program fails, and nothing of it is written as it ends.
TEST_F(SendletProgram, ACodeThatDoesNotFitOnTheDiskIsNotStoredAndTheProgramFails)
{
    storeHistory("https://orvanek.example/full");
    std::unique_ptr<QProcess> process;
    {
        testing_support::FullDisk full(0); // the program's, from its start on
        process = launch({"--text", "https://orvanek.example/full"});
        ASSERT_TRUE(process->waitForStarted());
    }
    const Run result = collect(*process);
    const std::string console = result.console.join('\n').toStdString();
    EXPECT_EQ(result.exitCode, 1) << console;
    EXPECT_TRUE(result.console.join('\n').contains("The code could not be saved")) << console;
    EXPECT_EQ(saved(false), QStringList{"https://orvanek.example/full"});
}

// Each shows "No content was found." and says why on the console; the exit status tells a script nothing was stored.
TEST_F(SendletProgram, WhatHoldsNoCodeEndsWithStatusOneAfterItsAlert)
{
    QDir(sandbox.path()).mkdir("folder");
    QFile(sandbox.path() + "/empty.png").open(QIODevice::WriteOnly);
    {
        QFile big(sandbox.path() + "/big.txt");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(1024 * 1024 + 1, 'a'));
    }
    ASSERT_TRUE(testing_support::writeLargePNG(sandbox.path() + "/huge.png", 20000, 20000));
    const struct {
        QString argument;
        QString console; // a line that has it
    } cases[] = {
        {sandbox.path() + "/missing.png", "missing.png"},
        {sandbox.path() + "/folder", "folder"},
        {sandbox.path() + "/empty.png", "empty.png"},
        {writeImage("plain.png", std::nullopt), "no QR code in " + sandbox.path() + "/plain.png"},
        {sandbox.path() + "/big.txt", "larger than 1 MB"},
        {sandbox.path() + "/huge.png", "too large to decode (20000 x 20000 pixels)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const Run result = run({c.argument});
        EXPECT_EQ(result.exitCode, 1) << result.console.join('\n').toStdString();
        EXPECT_FALSE(result.snapshot.isNull());
        EXPECT_TRUE(result.console.join('\n').contains(c.console)) << result.console.join('\n').toStdString();
        EXPECT_TRUE(saved(false).isEmpty());
    }
}

TEST_F(SendletProgram, EverythingAfterADoubleDashIsAFileOrALink)
{
    writeImage("--odd.png", QString("https://orvanek.example/odd"));
    const Run result = run({"--", "--odd.png"}, sandbox.path());
    EXPECT_EQ(result.exitCode, 0) << result.console.join('\n').toStdString();
    EXPECT_EQ(saved(false), QStringList{"https://orvanek.example/odd"});
}

TEST_F(SendletProgram, AnUnknownOptionIsRefused)
{
    const Run result = run({"--picture", "x.png"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.console.contains("sendlet: Unknown option --picture"));
}

// The options take their value after "=", as the other programs do. Any other argument that begins with "-" is an
// unknown option, a lone "-" too; "--" is what makes it a file.
TEST_F(SendletProgram, OptionsTakeTheirValueAfterAnEqualsSignAndADashIsAnOptionUntilADoubleDash)
{
    const QString code = writeImage("code.png", QString("https://orvanek.example/equals"));
    writeImage("-x", QString("https://orvanek.example/dash"));
    writeImage("-", QString("https://orvanek.example/lone"));
    const struct {
        QStringList arguments;
        int exitCode;
        QString result; // the code stored, or a line on the console
    } cases[] = {
        {{"--image=" + code}, 0, "https://orvanek.example/equals"},
        {{"--url=https://orvanek.example/q?a=b"}, 0, "https://orvanek.example/q?a=b"},
        {{"--text=a=b"}, 0, "a=b"},
        {{"--", "-x"}, 0, "https://orvanek.example/dash"},
        {{"--", "-"}, 0, "https://orvanek.example/lone"},
        {{"-x"}, 2, "sendlet: Unknown option -x"},
        {{"-"}, 2, "sendlet: Unknown option -"},
        {{"--text=kept", "-x"}, 2, "sendlet: Unknown option -x"},
        {{"--picture=x.png"}, 2, "sendlet: Unknown option --picture"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Run result = run(c.arguments, sandbox.path());
        EXPECT_EQ(result.exitCode, c.exitCode) << result.console.join('\n').toStdString();
        if (c.exitCode == 0)
            EXPECT_EQ(saved(false).value(0), c.result);
        else
            EXPECT_TRUE(result.console.contains(c.result)) << result.console.join('\n').toStdString();
    }
    EXPECT_FALSE(saved(false).contains("kept"));
}

// Of several items one is kept: the console says which, and which were not.
TEST_F(SendletProgram, OfSeveralItemsItSaysWhichWasKeptAndWhichWereNot)
{
    const QString code = writeImage("code.png", QString("https://orvanek.example/kept"));
    const QString plain = writeImage("plain.png", std::nullopt);
    const Run several = run({"--url", "https://orvanek.example/page", code, "--text", "hello", plain});
    EXPECT_EQ(several.exitCode, 0) << several.console.join('\n').toStdString();
    EXPECT_EQ(saved(false), QStringList{"https://orvanek.example/kept"});
    EXPECT_TRUE(several.console.contains("Kept: " + code)) << several.console.join('\n').toStdString();
    EXPECT_TRUE(several.console.contains("Not kept: https://orvanek.example/page, “hello”, " + plain))
        << several.console.join('\n').toStdString();

    const Run one = run({"--text", "alone"});
    EXPECT_EQ(one.exitCode, 0) << one.console.join('\n').toStdString();
    EXPECT_FALSE(one.console.join('\n').contains("kept")) << one.console.join('\n').toStdString();
}

// A session's end or a kill sends SIGTERM: the program says it succeeded only when its code is in the store.
TEST_F(SendletProgram, EndedBySIGTERMItSucceedsOnlyOnceItsCodeIsStored)
{
    const QString plain = writeImage("noqr.png", std::nullopt);
    // The program catches SIGTERM once its handler is in place.
    const auto catchesSIGTERM = [](QProcess &process, QString &) {
        return testing_support::runEventLoopUntil([&] {
            const QString status = testing_support::readTextFile(QString("/proc/%1/status").arg(process.processId()));
            const qsizetype at = status.indexOf("SigCgt:");
            return at >= 0 && (status.mid(at + 7, 17).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        });
    };
    const struct {
        const char *state;
        QStringList arguments;
        bool storeHeld;   // by another program
        bool leaves;      // closes its sheet once shown, and then waits for the store
        std::function<bool(QProcess &, QString &)> ready;
        int exitCode;
    } cases[] = {
        {"waiting for items", {}, false, false, catchesSIGTERM, 1},
        {"nothing found", {plain}, false, false,
         [&](QProcess &process, QString &console) { return awaitConsole(process, console, "no QR code in " + plain); },
         1},
        {"its code refused by the store", {"--text", "https://orvanek.example/refused"}, true, false,
         [](QProcess &process, QString &console) {
             return awaitConsole(process, console, "The code could not be saved: database is locked");
         },
         1},
        {"waiting for the store", {"--text", "https://orvanek.example/waiting"}, true, true,
         [this](QProcess &process, QString &) {
             return testing_support::runEventLoopUntil([&] {
                 return QFile::exists(snapshotFile()) || process.state() == QProcess::NotRunning;
             }) && QFile::exists(snapshotFile());
         },
         1},
        {"its code stored", {"--text", "https://orvanek.example/stored"}, false, false,
         [this](QProcess &, QString &) {
             return testing_support::runEventLoopUntil(
                 [&] { return savedURLs<History>().contains("https://orvanek.example/stored"); });
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        std::optional<testing_support::HeldWriteLock> lock;
        QProcessEnvironment environment;
        if (c.storeHeld) {
            lock.emplace(sandbox.appGroup() + "/Tessaly.sqlite");
            ASSERT_TRUE(lock->held());
            // Refused after a second; the one that waits waits the usual minute.
            if (!c.leaves)
                environment.insert("VELLUMO_BUSY_STORE_WAIT", "1");
        }
        std::unique_ptr<QProcess> process = launch(c.arguments, {}, c.leaves, environment);
        ASSERT_TRUE(process->waitForStarted());
        QString console;
        ASSERT_TRUE(c.ready(*process, console)) << (console + process->readAllStandardError()).toStdString();
        ::kill(pid_t(process->processId()), SIGTERM);
        const Run result = collect(*process, console);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.console.join('\n').toStdString();
        lock.reset();
        EXPECT_EQ(savedURLs<History>().contains("https://orvanek.example/stored"), c.exitCode == 0);
    }
    EXPECT_EQ(saved(false), QStringList{"https://orvanek.example/stored"});
}

// A logout ends the X server under the window: the program ends as on SIGTERM, with success only for a stored code.
TEST_F(SendletProgram, WhenItsDisplayGoesItSucceedsOnlyOnceItsCodeIsStored)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "no Xvfb";
    const QString plain = writeImage("noqr.png", std::nullopt);
    const struct {
        const char *state;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"nothing found", {plain}, 1},
        {"its code stored", {"--text", "https://orvanek.example/stored"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        testing_support::OwnXServer server;
        ASSERT_TRUE(server.start());
        QProcessEnvironment environment;
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", server.display());
        std::unique_ptr<QProcess> process = launch(c.arguments, {}, false, environment);
        ASSERT_TRUE(process->waitForStarted());
        QString console;
        if (c.exitCode == 0)
            ASSERT_TRUE(testing_support::runEventLoopUntil(
                [&] { return savedURLs<History>().contains("https://orvanek.example/stored"); }));
        else
            ASSERT_TRUE(awaitConsole(*process, console, "no QR code in " + plain)) << console.toStdString();
        server.end();
        const Run result = collect(*process, console);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.console.join('\n').toStdString();
        EXPECT_TRUE(result.console.contains("The connection to the display broke; quitting"))
            << result.console.join('\n').toStdString();
    }
}

// Without a display no window opens, but help and a wrong command line are answered all the same.
TEST(SendletOnConsole, HelpAndAWrongOptionAreAnsweredWithoutADisplay)
{
    const testing_support::ConsoleRun help = testing_support::runOnConsole("sendlet", {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.standardError.toStdString();
    EXPECT_TRUE(help.standardOutput.contains("Usage: sendlet [--image FILE]")) << help.standardOutput.toStdString();
    // Each option on a line of its own with what it does.
    for (const QString &option : {QString("--image FILE"), QString("--url URL"), QString("--text TEXT"),
                                  QString("-h, --help"), QString("--")}) {
        const QRegularExpression described("^ +" + QRegularExpression::escape(option) + " {2,}\\w",
                                           QRegularExpression::MultilineOption);
        EXPECT_TRUE(described.match(help.standardOutput).hasMatch()) << option.toStdString();
    }

    for (const QStringList &wrong :
         {QStringList{"--bogus"}, QStringList{"--url"}, QStringList{"-x"}, QStringList{"-"}}) {
        const testing_support::ConsoleRun run = testing_support::runOnConsole("sendlet", wrong);
        EXPECT_EQ(run.exitCode, 2) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("Usage: sendlet")) << run.standardError.toStdString();
    }
}

} // namespace

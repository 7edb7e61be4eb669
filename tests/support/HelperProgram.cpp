/*
 * Lets the test program restart itself as a helper process. Static HelperProgram objects register
 * named functions in a map before the tests start; the start functions launch this same binary
 * with "--helper=NAME", and `helperRequest` and `runHelper` turn that command line back into a
 * call to the named function. The other-user variants put the same command line behind setpriv
 * with uid and gid 65534. The built-in "hold-lock" helper takes an exclusive flock, says "HOLDING"
 * and waits until its input closes.
 */
#include "HelperProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr QLatin1String option("--helper=");

std::map<QString, HelperMain> &helpers()
{
    // A function-local static is built on first use, so the map exists even when another file's
    // static HelperProgram registers first.
    static std::map<QString, HelperMain> all;
    return all;
}

} // namespace

HelperProgram::HelperProgram(const QString &name, HelperMain main)
{
    // `emplace` does not overwrite, so a second helper with the same name aborts the program at
    // start-up.
    if (!helpers().emplace(name, std::move(main)).second) {
        std::fprintf(stderr, "two helpers are called %s\n", qPrintable(name));
        std::abort();
    }
}

void startHelper(QProcess &process, const QString &name, const QStringList &arguments)
{
    // E.g. "hold-lock" with argument "/tmp/x" starts "PROGRAM --helper=hold-lock /tmp/x".
    process.start(QCoreApplication::applicationFilePath(), QStringList{QString(option) + name} + arguments);
}

std::optional<std::pair<QString, QStringList>> helperRequest(int argc, char **argv)
{
    // Only the first argument is examined, so "PROGRAM --gtest_filter=..." gives nothing and the
    // tests run.
    if (argc < 2 || !QString::fromLocal8Bit(argv[1]).startsWith(option))
        return std::nullopt;
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Strips the 9 characters of "--helper=", leaving e.g. "hold-lock".
    return std::pair{QString::fromLocal8Bit(argv[1]).mid(option.size()), arguments};
}

QString whyNoOtherUser()
{
    // An empty result means the other user is available.
    if (::geteuid() != 0)
        return QStringLiteral("another user needs root to start a program as them (CI runs the tests as root)");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("another user needs setpriv (util-linux)");
    return {};
}

namespace {

QStringList asAnotherUser(const QString &program, const QStringList &arguments)
{
    const QString id = QString::number(anotherUserID);
    // Builds e.g. "--reuid=65534 --regid=65534 --clear-groups -- PROGRAM ARGS"; "--clear-groups"
    // drops root's supplementary groups.
    return QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
           arguments;
}

} // namespace

int runAsAnotherUser(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("setpriv"), asAnotherUser(program, arguments));
    // Returns -1 after 60 seconds without an end or on a crash; otherwise the program's own exit
    // code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void startHelperAsAnotherUser(QProcess &process, const QString &name, const QStringList &arguments)
{
    process.start(QStringLiteral("setpriv"), asAnotherUser(QCoreApplication::applicationFilePath(),
                                                          QStringList{QString(option) + name} + arguments));
}

namespace {
const HelperProgram lockHolder("hold-lock", [](const QStringList &arguments) {
    // Mode 0666 lets other users open the file too, so the test and the helper can lock the same
    // file.
    const int fd = ::open(QFile::encodeName(arguments.value(0)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 1;
    // Flushed at once, since stdout into a pipe is buffered and the parent waits for this line.
    std::printf("HOLDING\n");
    std::fflush(stdout);
    // Until the test closes our input, or ends.
    char byte = 0;
    // `read` returns 0 once the parent closes its end or exits; the lock ends with the process.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
});
} // namespace

bool holdLockAsAnotherUser(QProcess &process, const QString &path)
{
    startHelperAsAnotherUser(process, QStringLiteral("hold-lock"), {path});
    // False if no line comes within 60 seconds or the first line is anything else.
    return process.waitForReadyRead(60000) && process.readLine().trimmed() == "HOLDING";
}

int runHelper(const QString &name, const QStringList &arguments)
{
    const auto found = helpers().find(name);
    if (found == helpers().end()) {
        std::fprintf(stderr, "no helper is called %s\n", qPrintable(name));
        // Returns 2 with a message on stderr, as the process's exit code.
        return 2;
    }
    return found->second(arguments);
}

} // namespace testing_support

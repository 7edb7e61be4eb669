#include "HelperProgram.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <map>

#include <unistd.h>

namespace testing_support {

namespace {

constexpr QLatin1String option("--helper=");

std::map<QString, HelperMain> &helpers()
{
    static std::map<QString, HelperMain> all;
    return all;
}

} // namespace

HelperProgram::HelperProgram(const QString &name, HelperMain main)
{
    if (!helpers().emplace(name, std::move(main)).second) {
        std::fprintf(stderr, "two helpers are called %s\n", qPrintable(name));
        std::abort();
    }
}

void startHelper(QProcess &process, const QString &name, const QStringList &arguments)
{
    process.start(QCoreApplication::applicationFilePath(), QStringList{QString(option) + name} + arguments);
}

std::optional<std::pair<QString, QStringList>> helperRequest(int argc, char **argv)
{
    if (argc < 2 || !QString::fromLocal8Bit(argv[1]).startsWith(option))
        return std::nullopt;
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return std::pair{QString::fromLocal8Bit(argv[1]).mid(option.size()), arguments};
}

QString whyNoOtherUser()
{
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
    return QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
           arguments;
}

} // namespace

int runAsAnotherUser(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("setpriv"), asAnotherUser(program, arguments));
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void startHelperAsAnotherUser(QProcess &process, const QString &name, const QStringList &arguments)
{
    process.start(QStringLiteral("setpriv"), asAnotherUser(QCoreApplication::applicationFilePath(),
                                                          QStringList{QString(option) + name} + arguments));
}

int runHelper(const QString &name, const QStringList &arguments)
{
    const auto found = helpers().find(name);
    if (found == helpers().end()) {
        std::fprintf(stderr, "no helper is called %s\n", qPrintable(name));
        return 2;
    }
    return found->second(arguments);
}

} // namespace testing_support

#include "HelperProgram.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <map>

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

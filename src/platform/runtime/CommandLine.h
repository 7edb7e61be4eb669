#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A program answers --help and a command line it does not understand before its GUI starts, as that needs a
// display: on a console or over SSH the usage must still be shown.

// argv without the program name and without the options Qt's GUI takes for itself (-platform NAME, -display NAME,
// -reverse ...), as the GUI application would leave them.
QStringList programArguments(int argc, char **argv);

inline constexpr int usageErrorExitCode = 2;

// The options Qt's GUI takes, as its --help-all lists them.
QString qtOptionsUsage();

// The usage on standard output; the exit code 0.
int printUsage(const QString &usage);
// "PROGRAM: PROBLEM" and the usage on standard error; the usage error's exit code.
int printUsageError(const QString &program, const QString &problem, const QString &usage);

} // namespace platform

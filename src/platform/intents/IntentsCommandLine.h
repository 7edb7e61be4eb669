#pragma once

#include "AppIntentsRuntime.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace platform {

// The shortcuts runtime on a command line:
//   list                                   every intent, its parameters and the shortcuts
//   run "<intent title>" [--<name> <value>]... [--]   the text result on standard output ("--" ends the options)
//   entities [--ids ID...] [--suggested] [--default]   one entity a line: id, title, subtitle (tab-separated)
// Exit status: 0 done, 1 the intent failed (its message on standard error), 2 the command line was not understood.
class IntentsCommandLine {
public:
    enum ExitCode { Success = 0, IntentFailed = 1, UsageError = 2 };

    IntentsCommandLine(const AppIntentsRuntime &runtime, QString applicationName, QString programName);

    // arguments: the command line without the program's name.
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) const;

    QString usage() const;

private:
    int list(QTextStream &out) const;
    int runIntent(const QStringList &arguments, QTextStream &out, QTextStream &err) const;
    int entities(const QStringList &arguments, QTextStream &out, QTextStream &err) const;
    int usageError(const QString &message, QTextStream &err) const;

    const AppIntentsRuntime &m_runtime;
    QString m_applicationName;
    QString m_programName;
};

} // namespace platform

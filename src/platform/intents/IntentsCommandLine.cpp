/*
 * Runs the intents runtime from a command line. run picks list, run or entities by the first
 * argument, and flushes both streams before it returns the exit code. list prints every intent
 * with its parameters and every shortcut with its phrases. runIntent parses a title and name/value
 * pairs, finds the intent by title and maps its outcome to an exit code. entities answers one
 * question about the first registered entity type, one escaped tab-separated line per entity, and
 * usageError prints the reason and the usage and yields 2.
 */
#include "IntentsCommandLine.h"

namespace platform {
namespace {

// Keeps one entity on one line whatever its texts hold.
QString escapeField(QString text)
{
    // Backslashes are doubled first; done last, this step would also double the backslash of each
    // escape made below, turning a tab's \t into \\t.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

void writeEntity(QTextStream &out, const EntitySummary &entity)
{
    // A missing subtitle is an empty field, so every line has exactly three fields and two tabs.
    out << escapeField(entity.id) << '\t' << escapeField(entity.display.title) << '\t'
        << escapeField(entity.display.subtitle.value_or(QString())) << '\n';
}

bool isOption(const QString &argument)
{
    // A single dash is not an option here, so "-h" after run is taken as a title; "--" itself
    // starts with two dashes, and runIntent checks for it first.
    return argument.startsWith(QLatin1String("--"));
}

} // namespace

IntentsCommandLine::IntentsCommandLine(const AppIntentsRuntime &runtime, QString applicationName, QString programName)
    : m_runtime(runtime), m_applicationName(std::move(applicationName)), m_programName(std::move(programName))
{
}

QString IntentsCommandLine::usage() const
{
    return QStringLiteral("usage: %1 list\n"
                          "       %1 run \"<intent title>\" [--<parameter> <value> | --<parameter>=<value>]...\n"
                          "       %1 entities [--ids ID...] [--suggested] [--default]\n"
                          "       %1 -h | --help\n"
                          "In run, -- ends the parameters: what follows is the title, also when it begins with -.\n")
        .arg(m_programName);
}

int IntentsCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("a command is needed"), err);
    const QString command = arguments.constFirst();
    const QStringList rest = arguments.mid(1);
    int code = UsageError;
    // help, -h and --help all print the usage to out and succeed; usage errors go to err.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << usage();
        code = Success;
    } else if (command == QLatin1String("list")) {
        code = rest.isEmpty() ? list(out) : usageError(QStringLiteral("list takes no arguments"), err);
    } else if (command == QLatin1String("run")) {
        code = runIntent(rest, out, err);
    } else if (command == QLatin1String("entities")) {
        code = entities(rest, out, err);
    } else {
        code = usageError(QStringLiteral("unknown command \"%1\"").arg(command), err);
    }
    out.flush();
    err.flush();
    return code;
}

int IntentsCommandLine::usageError(const QString &message, QTextStream &err) const
{
    err << m_programName << ": " << message << '\n' << usage();
    return UsageError;
}

int IntentsCommandLine::list(QTextStream &out) const
{
    for (const IntentTypeInfo &intent : m_runtime.intents()) {
        out << "intent \"" << intent.title << "\" (" << intent.typeName << ")";
        if (intent.resultType)
            out << ", returns " << *intent.resultType;
        if (intent.openAppWhenRun)
            out << ", opens the application";
        out << '\n';
        for (const IntentParameterInfo &parameter : intent.parameters) {
            out << "  --" << parameter.name << ": " << parameter.typeName << " \"" << parameter.options.title << "\"";
            if (parameter.options.description)
                out << " (" << *parameter.options.description << ")";
            if (!parameter.options.supportedTypeIdentifiers.isEmpty())
                out << ", types " << parameter.options.supportedTypeIdentifiers.join(QLatin1String(", "));
            if (parameter.options.inputConnectionBehavior == IntentInputConnectionBehavior::ConnectToPreviousIntentResult)
                out << ", takes the previous result";
            // A parameter without a default is listed as required, matching the run closure, which
            // refuses any parameter left without a value.
            if (parameter.defaultText)
                out << ", default " << *parameter.defaultText;
            else
                out << ", required";
            out << '\n';
        }
    }
    for (const AppShortcut &shortcut : m_runtime.shortcuts()) {
        out << "shortcut \"" << shortcut.shortTitle << "\" (" << shortcut.systemImageName << ") runs \""
            << shortcut.intentTitle << "\"\n";
        for (const QString &phrase : shortcut.phrasesFor(m_applicationName))
            out << "  phrase: " << phrase << '\n';
    }
    return Success;
}

int IntentsCommandLine::runIntent(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    // The title and the parameters in any order; after "--" only the title.
    std::optional<QString> title;
    IntentArguments values;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only the first "--" ends the options; a later one is taken as the title.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // The title may stand anywhere among the parameters; a second non-option argument is an
        // error.
        if (optionsEnded || !isOption(argument)) {
            if (title)
                return usageError(QStringLiteral("run takes one intent title, and --<parameter>, not \"%1\"")
                                      .arg(argument),
                                  err);
            title = argument;
            continue;
        }
        // "--name=value" as people type it, or the value as the next argument.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 2) {
            values.emplace_back(argument.mid(2, equals - 2), argument.mid(equals + 1));
            continue;
        }
        if (i + 1 >= arguments.size())
            return usageError(QStringLiteral("%1 needs a value").arg(argument), err);
        // The next argument is the value whatever it looks like, so "--note --x" gives note the
        // value "--x".
        values.emplace_back(argument.mid(2), arguments.at(++i));
    }
    if (!title)
        return usageError(QStringLiteral("run needs an intent title"), err);
    const IntentTypeInfo *intent = m_runtime.intentTitled(*title);
    if (!intent)
        return usageError(QStringLiteral("no intent is titled \"%1\"").arg(*title), err);
    // Arguments reach the intent in command-line order, so for a repeated parameter the last value
    // wins.
    const IntentRunOutcome outcome = intent->run(values);
    switch (outcome.status) {
    case IntentRunOutcome::Status::InvalidArguments:
        // Refused arguments count as a usage error (exit 2); a thrown intent error counts as a
        // failure (exit 1) and prints only its message.
        return usageError(outcome.message, err);
    case IntentRunOutcome::Status::Failed:
        err << outcome.message << '\n';
        return IntentFailed;
    case IntentRunOutcome::Status::Succeeded:
        break;
    }
    // Only intents that return text print anything.
    if (outcome.value)
        out << *outcome.value << '\n';
    return Success;
}

int IntentsCommandLine::entities(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    if (m_runtime.entities().empty())
        return usageError(QStringLiteral("there are no entities"), err);
    // Only the first registered entity type is ever queried.
    const EntityTypeInfo &type = m_runtime.entities().front();
    enum class Mode { Results, Ids, Suggested, Default };
    Mode mode = Mode::Results;
    QStringList ids;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        Mode chosen;
        if (argument == QLatin1String("--ids")) {
            chosen = Mode::Ids;
            // --ids takes the following arguments up to the next one starting with --; taking none
            // is allowed and asks for an empty list.
            while (i + 1 < arguments.size() && !isOption(arguments.at(i + 1)))
                ids.append(arguments.at(++i));
        } else if (argument == QLatin1String("--suggested")) {
            chosen = Mode::Suggested;
        } else if (argument == QLatin1String("--default")) {
            chosen = Mode::Default;
        } else {
            return usageError(QStringLiteral("entities does not take \"%1\"").arg(argument), err);
        }
        // Any second flag, even the same one again, is refused.
        if (mode != Mode::Results)
            return usageError(QStringLiteral("entities answers one question at a time"), err);
        mode = chosen;
    }
    switch (mode) {
    case Mode::Ids:
        for (const EntitySummary &entity : type.entitiesFor(ids))
            writeEntity(out, entity);
        break;
    // With no flag, the suggested entities are listed.
    case Mode::Results:
    case Mode::Suggested:
        for (const EntitySummary &entity : type.suggestedEntities())
            writeEntity(out, entity);
        break;
    case Mode::Default:
        // When there is no default entity, nothing is printed and the command still succeeds.
        if (auto entity = type.defaultResult())
            writeEntity(out, *entity);
        break;
    }
    return Success;
}

} // namespace platform

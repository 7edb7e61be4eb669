/*
 * Removes Qt's own GUI options from argv so that a program can read its own arguments before any
 * GUI exists, and prints usage text or usage errors straight to the console. programArguments
 * strips one or two leading dashes from each argument and checks what is left against two fixed
 * tables: options that take the next argument as their value, and flags that stand alone. write
 * adds a missing final newline, converts the text to the local 8-bit encoding and flushes at once.
 * printUsage and printUsageError return the exit code for main to return.
 */
#include "CommandLine.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform {
namespace {

// Qt's GUI options and those of its X11 platform, spelled with one dash or two.
bool isQtOptionWithValue(const QByteArray &name)
{
    // Each of these names takes the following argument as its value, so both are dropped together.
    static const QByteArray names[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                       "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session",
                                       "display", "name", "visual"};
    // Only an exact match counts, so an attached value such as "platform=xcb" does not match and
    // that argument is kept.
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool isQtFlag(const QByteArray &name)
{
    static const QByteArray names[] = {"reverse", "sync", "nograb", "dograb"};
    // This flag carries its value after '=', so it is matched by prefix.
    return std::find(std::begin(names), std::end(names), name) != std::end(names) ||
           name.startsWith("qmljsdebugger=");
}

void write(FILE *stream, const QString &text)
{
    // "usage" becomes "usage\n", and a text that already ends in a newline is left as it is.
    const QByteArray bytes = (text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once so the text appears even if the process ends right after.
    std::fflush(stream);
}

} // namespace

QStringList programArguments(int argc, char **argv)
{
    QStringList arguments;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // "--display" and "-display" both give "display", while "file.txt", "-" and "--" give an
        // empty name and are always kept.
        const QByteArray name = argument.startsWith("--") ? argument.mid(2)
                                : argument.startsWith('-') ? argument.mid(1)
                                                           : QByteArray();
        // A value is swallowed only when one follows: {"prog", "-display", ":0", "a"} gives {"a"},
        // but a trailing "-display" is not a flag, so it is kept.
        if (!name.isEmpty() && isQtOptionWithValue(name) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (!name.isEmpty() && isQtFlag(name))
            continue;
        arguments << QString::fromLocal8Bit(argument);
    }
    return arguments;
}

QString qtOptionsUsage()
{
    return QStringLiteral(
        "\nQt's options (one dash or two):\n"
        "  -platform <name[:options]>   The platform plugin (xcb, wayland, offscreen ...).\n"
        "  -platformpluginpath <path>   Where the platform plugins are.\n"
        "  -platformtheme <theme>       The platform theme.\n"
        "  -plugin <plugin>             An additional plugin to load; may be given more than once.\n"
        "  -qwindowgeometry <geometry>  The main window's geometry, as in X11: 100x100+50+50.\n"
        "  -qwindowicon <icon>          The default window icon.\n"
        "  -qwindowtitle <title>        The title of the first window.\n"
        "  -reverse                     Lays the application out right to left.\n"
        "  -session <session>           Restores the application from an earlier session.\n"
        "  -display <display>           The X display, in place of $DISPLAY.\n"
        "  -name <name>                 The instance name of the window class (ICCCM 4.1.2.1).\n"
        "  -nograb, -dograb             Never grab the mouse, or grab it under a debugger too.\n"
        "  -visual <id>                 The X11 visual to use.\n"
        "  -geometry, -icon, -title     Aliases of -qwindowgeometry, -qwindowicon and -qwindowtitle.\n");
}

int printUsage(const QString &usage)
{
    write(stdout, usage);
    return 0;
}

int printUsageError(const QString &program, const QString &problem, const QString &usage)
{
    write(stderr, program + QStringLiteral(": ") + problem + QLatin1Char('\n') + usage);
    // The problem line comes first, then the usage, all in one write to stderr.
    return usageErrorExitCode;
}

} // namespace platform

/*
 * Runs the programs without any display and checks what they print and how they end. Help goes to
 * standard output with status 0. A wrong command line goes to standard error with status 2. A
 * start that needs a window ends with status 1 and a message naming the display variables it found
 * unset.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Without a display the window cannot open, but help and a wrong command line are answered all the same.
TEST(ProgramsOnConsole, HelpAndAWrongOptionAreAnsweredWithoutADisplay)
{
    struct Case {
        QString program;
        QStringList arguments;
        int exitCode;
        QString usageShows; // on standard output for help, else on standard error
    };
    // Help variants end with 0 and refusals with 2; --help-all must also list Qt's own options,
    // such as -platform.
    const Case cases[] = {
        {"vellumo", {"--help"}, 0, "--shortcut-item"},
        {"vellumo", {"-h"}, 0, "--shortcut-item"},
        {"vellumo", {"-?"}, 0, "--shortcut-item"},
        {"vellumo", {"--help-all"}, 0, "-platform"},
        {"vellumo", {"vellumo://showItemWith?id=" + QString(70000, 'x')}, 2, "65536"},
        {"vellumo", {"--bogus"}, 2, "--shortcut-item"},
        {"vellumo", {"--shortcut-item"}, 2, "--shortcut-item"},
        {"vellumo", {"vellumo://scan", "vellumo://paste"}, 2, "takes one URL"},
        {"vellumo", {"--shortcut-item", "ScanAction", "vellumo://paste"}, 2, "takes one URL"},
        {"vellumo", {"--shortcut-item", "ScanAction", "--shortcut-item", "PasteAction"}, 2, "takes one URL"},
        {"vellumo-intents", {"--help"}, 0, "entities"},
        {"vellumo-intents", {"-h"}, 0, "entities"},
        {"vellumo-intents", {"--bogus"}, 2, "entities"},
    };
    for (const Case &c : cases) {
        // Labels any failure with the full command line, because the same program appears in many
        // cases.
        SCOPED_TRACE((c.program + ' ' + c.arguments.join(' ')).toStdString());
        const testing_support::ConsoleRun run = testing_support::runOnConsole(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError.toStdString();
        // The stream to read follows from the expected status: 0 reads standard output, anything
        // else standard error. For example, --bogus expects 2, so standard error must show the
        // usage and the program's name.
        const QString &usage = c.exitCode == 0 ? run.standardOutput : run.standardError;
        EXPECT_TRUE(usage.contains(c.usageShows)) << usage.toStdString();
        EXPECT_TRUE(usage.contains(c.program)) << usage.toStdString();
    }
}

// The windows cannot open without a display: they say which they lack and end with 1, never Qt's abort.
TEST(ProgramsOnConsole, TheWindowsSayThatNoDisplayIsThere)
{
    const struct {
        QString program;
        QStringList arguments;
    } cases[] = {
        {"vellumo", {}},
        {"vellumo", {"vellumo://scan"}},
        {"sendlet", {"--text", "hello"}},
    };
    // Each case would otherwise open a window, so none can get past the missing display.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.arguments.join(' ')).toStdString());
        const testing_support::ConsoleRun run = testing_support::runOnConsole(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("neither DISPLAY nor WAYLAND_DISPLAY is set"))
            << run.standardError.toStdString();
        // The program's own name and a colon must lead the message, so a script can tell which
        // program failed.
        EXPECT_TRUE(run.standardError.startsWith(c.program + ": ")) << run.standardError.toStdString();
    }
}

} // namespace

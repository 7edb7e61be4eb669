#include "platform/runtime/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList programArgumentsOf(std::vector<const char *> argv)
{
    return platform::programArguments(int(argv.size()), const_cast<char **>(argv.data()));
}

// What the GUI would take for itself is left out, as it would be after the GUI started; the rest stays in order.
TEST(CommandLine, ProgramArgumentsAreArgvWithoutQtsOwnOptions)
{
    EXPECT_EQ(programArgumentsOf({"vellumo", "-platform", "offscreen", "--help"}), QStringList{"--help"});
    EXPECT_EQ(programArgumentsOf({"sendlet", "--display", ":1", "-reverse", "--text", "x", "a.png"}),
              (QStringList{"--text", "x", "a.png"}));
    EXPECT_EQ(programArgumentsOf({"vellumo", "-qmljsdebugger=port:1234", "vellumo://paste"}),
              QStringList{"vellumo://paste"});
    // A Qt option without its value is the program's to refuse.
    EXPECT_EQ(programArgumentsOf({"vellumo", "vellumo://scan", "-platform"}), (QStringList{"vellumo://scan", "-platform"}));
}

} // namespace

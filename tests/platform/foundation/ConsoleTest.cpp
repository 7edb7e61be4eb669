#include "platform/foundation/Console.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace platform;

TEST(Console, LinesGoToTheSinkAndFatalStops)
{
    QStringList lines;
    setConsoleSink([&](const QString &line) { lines << line; });
    print("Load image");
    setConsoleSink({});
    EXPECT_EQ(lines, QStringList{"Load image"});
    // An end, never an abort: no core dump for a state the program cannot go on from.
    EXPECT_EXIT(fatalError("Shared file container could not be created."), ::testing::ExitedWithCode(1),
                "Shared file container could not be created\\.");
}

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
    EXPECT_DEATH(fatalError("Shared file container could not be created."),
                 "Shared file container could not be created\\.");
}

/*
 * Checks that generated UUID strings are upper-case, 36 characters long, valid and different on
 * each call, and that iso8601Stamp writes UTC to the whole second.
 */
#include "platform/foundation/Identifiers.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

TEST(Identifiers, UUIDAndBackupStamp)
{
    const QString a = makeUUIDString();
    EXPECT_TRUE(isUUIDString(a));
    EXPECT_EQ(a, a.toUpper());
    EXPECT_EQ(a.size(), 36);
    EXPECT_NE(a, makeUUIDString());
    EXPECT_FALSE(isUUIDString("not-a-uuid"));

    const QDateTime local(QDate(2025, 3, 7), QTime(10, 41, 5, 900), QTimeZone(3600));
    // At one hour ahead of UTC, 10:41:05.900 becomes 09:41:05Z: the 900 ms are cut off, not
    // rounded up to :06.
    EXPECT_EQ(iso8601Stamp(local), "2025-03-07T09:41:05Z");
}

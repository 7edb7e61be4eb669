/*
 * Checks that assignProperty stores a value and emits the given signal only when the value
 * differs, returning whether it did. The new value is already in place when the signal's handlers
 * run, and an optional comparison such as fuzzyEqual decides what counts as equal.
 */
#include "platform/foundation/AssignProperty.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

class Observed : public QObject {
    Q_OBJECT

public:
    QString text;
    double width = 1.0;

signals:
    void changed();
};

} // namespace

TEST(AssignProperty, TakesAChangedValueBeforeItsSignalAndIgnoresAnEqualOne)
{
    Observed object;
    QStringList seen;
    // The handler reads the field itself, so the recorded values show it is assigned before the
    // signal is emitted.
    QObject::connect(&object, &Observed::changed, [&] { seen << object.text; });

    EXPECT_TRUE(platform::assignProperty(object.text, QStringLiteral("a"), &object, &Observed::changed));
    EXPECT_FALSE(platform::assignProperty(object.text, QStringLiteral("a"), &object, &Observed::changed));
    // A null string differs from "a", so it is assigned and emitted, and the handler records it as
    // "".
    EXPECT_TRUE(platform::assignProperty(object.text, QString(), &object, &Observed::changed));
    EXPECT_EQ(seen, (QStringList{"a", ""}));
}

TEST(AssignProperty, FloatingPointValuesWithinRoundingAreTheSame)
{
    Observed object;
    int emitted = 0;
    QObject::connect(&object, &Observed::changed, [&] { ++emitted; });

    // A difference of 1e-15 from 1.0 is within fuzzyEqual, so width keeps 1.0 and no signal is
    // sent; only the change to 1.5 emits.
    EXPECT_FALSE(
        platform::assignProperty(object.width, 1.0 + 1e-15, &object, &Observed::changed, platform::fuzzyEqual));
    EXPECT_EQ(object.width, 1.0);
    EXPECT_TRUE(platform::assignProperty(object.width, 1.5, &object, &Observed::changed, platform::fuzzyEqual));
    EXPECT_EQ(object.width, 1.5);
    EXPECT_EQ(emitted, 1);
}

#include "AssignPropertyTest.moc"

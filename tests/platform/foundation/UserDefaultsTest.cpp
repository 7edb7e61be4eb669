/*
 * Covers the property-list layer: how propertyListAs converts stored QVariant kinds, how
 * UserDefaults writes each property-list type to a file and reads it back, and how two
 * UserDefaults objects on one path see each other's writes. It also covers where the standard and
 * suite defaults put their files and how appGroupContainer picks and creates its folder. Tests
 * that touch files run inside a testing_support::Sandbox, and the expected paths are built from
 * its folders.
 */
#include "platform/foundation/AppGroup.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

TEST(PropertyList, ConversionsFollowThePlatformBridging)
{
    // Each optional is the expected result of propertyListAs for that type; nullopt means the
    // conversion is refused.
    struct Case {
        QVariant stored;
        std::optional<bool> asBool;
        std::optional<qint64> asInteger;
        std::optional<double> asReal;
        std::optional<QString> asText;
    };
    // A number gives a bool only when it is exactly 0 or 1, so 2 gives none; a real gives an
    // integer only without a fraction, so 2.5 gives none; strings never become numbers or bools,
    // numbers and bools never become text, and an invalid QVariant becomes nothing.
    const Case cases[] = {
        {QVariant(true), true, 1, 1.0, std::nullopt},
        {QVariant(false), false, 0, 0.0, std::nullopt},
        {QVariant(qint64(1)), true, 1, 1.0, std::nullopt},
        {QVariant(qint64(0)), false, 0, 0.0, std::nullopt},
        {QVariant(qint64(2)), std::nullopt, 2, 2.0, std::nullopt},
        {QVariant(1.0), true, 1, 1.0, std::nullopt},
        {QVariant(2.5), std::nullopt, std::nullopt, 2.5, std::nullopt},
        {QVariant(QString("true")), std::nullopt, std::nullopt, std::nullopt, QString("true")},
        {QVariant(QString("1")), std::nullopt, std::nullopt, std::nullopt, QString("1")},
        {QVariant(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(propertyListAs<bool>(c.stored), c.asBool);
        EXPECT_EQ(propertyListAs<qint64>(c.stored), c.asInteger);
        EXPECT_EQ(propertyListAs<double>(c.stored), c.asReal);
        EXPECT_EQ(propertyListAs<QString>(c.stored), c.asText);
    }
}

TEST(UserDefaults, KeepsEveryPropertyListTypeAcrossFiles)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.path() + "/defaults.plist";
    // The 250 milliseconds show that a date keeps sub-second precision after it is written and
    // read back.
    const QDateTime date(QDate(2025, 3, 7), QTime(9, 41, 5, 250), Qt::UTC);
    const QVariantMap nested{{"list", QVariantList{1, "two", 3.5}}, {"flag", false}};
    {
        // The writer and the reader are separate objects, so every value the reader returns came
        // through the file.
        UserDefaults writer(path);
        writer.set(true, "bool");
        writer.set(42, "int");
        writer.set(0.25, "real");
        writer.set(QString("<text & \"quotes\">"), "text");
        // The explicit length 3 keeps the leading zero byte, where the literal alone would end;
        // the bytes include 0xff as well.
        writer.set(QByteArray("\x00\x01\xff", 3), "data");
        writer.set(date, "date");
        writer.set(nested, "dict");
    }
    UserDefaults reader(path);
    // Only the type is checked for the bool: it must come back as Bool, not as a number.
    EXPECT_EQ(reader.object("bool").typeId(), QMetaType::Bool);
    // An int written as 42 is read back as a qint64, so it is compared with a qint64 variant.
    EXPECT_EQ(reader.object("int"), QVariant(qint64(42)));
    EXPECT_EQ(reader.object("real"), QVariant(0.25));
    EXPECT_EQ(reader.string("text"), "<text & \"quotes\">");
    EXPECT_EQ(reader.object("data").toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reader.object("date").toDateTime(), date);
    EXPECT_EQ(reader.object("dict").toMap().value("list").toList().at(1), QVariant("two"));
    EXPECT_FALSE(reader.object("missing").isValid());

    reader.removeObject("bool");
    // A fresh object on the same path shows that the removal reached the file.
    EXPECT_FALSE(UserDefaults(path).object("bool").isValid());
}

TEST(UserDefaults, AWriteByOneProgramIsSeenByTheOtherAtItsNextRead)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.path() + "/shared.plist";
    UserDefaults application(path);
    UserDefaults extension(path);
    // Checked before the write, so the later true can only come from the application's set.
    EXPECT_FALSE(extension.object("settings.lockHistory").isValid());
    application.set(true, "settings.lockHistory");
    EXPECT_TRUE(extension.boolValue("settings.lockHistory"));
    // Twenty alternating round trips in both directions; each read must see the other object's
    // latest write at once.
    for (int i = 0; i < 20; ++i) {
        application.set(i, "counter");
        ASSERT_EQ(extension.integer("counter"), i);
        extension.set(i * 2, "other");
        ASSERT_EQ(application.integer("other"), i * 2);
    }
    // No temporary file is left beside the defaults.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList{"shared.plist"});
}

TEST(UserDefaults, StandardAndSuitesLiveWhereTheProgramsLookForThem)
{
    testing_support::Sandbox sandbox;
    // The standard defaults are reset and the program name is set before the first standard()
    // call, and the file is then expected under the sandbox's config folder by that name.
    UserDefaults::resetStandard();
    UserDefaults::setProgramName("sendlet");
    UserDefaults::standard().set(3, "ReviewRequest.openApp");
    EXPECT_TRUE(QFile::exists(sandbox.path() + "/config/vellumo/sendlet.plist"));

    auto group = UserDefaults::suite("group.Orvanek.Tessaly");
    ASSERT_TRUE(group);
    // Asking twice for the same suite name gives the same object.
    EXPECT_EQ(group, UserDefaults::suite("group.Orvanek.Tessaly"));
    group->set(false, "settings.trimNonURLParts");
    EXPECT_TRUE(QFile::exists(sandbox.appGroup() + "/Library/Preferences/group.Orvanek.Tessaly.plist"));
    // The suite's key does not appear in the standard defaults, which live in a different file.
    EXPECT_FALSE(UserDefaults::standard().object("settings.trimNonURLParts").isValid());
    // The program name is process-wide, so it is set back to keep it from carrying into later
    // tests.
    UserDefaults::setProgramName("vellumo");
}

TEST(AppGroup, UsesTheOverrideElseTheDataHomeAndCreatesTheFolder)
{
    testing_support::Sandbox sandbox;
    // With the sandbox's override in place, the container is that folder, and it exists after the
    // call.
    const auto container = appGroupContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(*container, sandbox.appGroup());
    EXPECT_TRUE(QDir(*container).exists());

    // Without the override, the container falls back to a folder named after the group under the
    // data folder, here the sandbox's.
    qunsetenv("VELLUMO_APP_GROUP_DIR");
    const auto fallback = appGroupContainer();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, sandbox.path() + "/data/group.Orvanek.Tessaly");
    EXPECT_TRUE(QDir(*fallback).exists());

    // A path under a plain file cannot be made.
    QFile blocker(sandbox.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With the override below a regular file, the folder cannot be created, and appGroupContainer
    // gives nothing instead of a path.
    qputenv("VELLUMO_APP_GROUP_DIR", (sandbox.path() + "/file/group").toUtf8());
    EXPECT_FALSE(appGroupContainer());
}

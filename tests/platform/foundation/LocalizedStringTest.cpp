/*
 * Builds a bundle folder holding an en.lproj/Localizable.strings table, then checks that
 * localizedString parses its comments, escapes and non-ASCII keys. A key that is missing yields
 * the key itself or the given fallback, and readStringsFile gives nullopt for a malformed table.
 */
#include "platform/foundation/LocalizedString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LocalizedString, ReadsTheTableOfTheLanguageAndFallsBackToTheKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("en.lproj")));
    QFile table(dir.path() + QStringLiteral("/en.lproj/Localizable.strings"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The table mixes a block comment, a line comment, escaped quotes, a \n escape and a \U
    // escape, plus a key containing non-ASCII letters.
    table.write("/* App Name */\n\"Plain\" = \"Plain text\";\n// a line comment\n"
                "\"Escaped\" = \"say \\\"hi\\\"\\nnow \\U00e9\";\n\"Grüße\" = \"Greetings\";\n");
    table.close();
    const auto bundle = platform::Bundle::open(dir.path());
    ASSERT_TRUE(bundle);

    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Plain")), QStringLiteral("Plain text"));
    // Each escape is decoded: \" becomes a quote, \n a newline, and \U00e9 the character é.
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Escaped")), QStringLiteral("say \"hi\"\nnow é"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Grüße")), QStringLiteral("Greetings"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Missing")), QStringLiteral("Missing"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Missing"), QStringLiteral("Fallback")),
              QStringLiteral("Fallback"));
    // With a fourth argument of "Other", the lookup no longer finds the entry and yields the key.
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Plain"), {}, QStringLiteral("Other")),
              QStringLiteral("Plain"));

    QFile broken(dir.path() + QStringLiteral("/broken.strings"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The entry lacks its closing semicolon, so the whole file is rejected rather than read in
    // part.
    broken.write("\"unterminated\" = \"value\"\n");
    broken.close();
    EXPECT_EQ(platform::readStringsFile(broken.fileName()), std::nullopt);
}

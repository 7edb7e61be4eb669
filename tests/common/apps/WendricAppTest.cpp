#include "common/apps/WendricApp.h"

#include "platform/foundation/LocalizedString.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using WendricCommon::WendricApp;

TEST(WendricApp, FourEntriesInRawValueOrderWithThisProductSecond)
{
    const auto &all = WendricApp::allCases();
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].id(), i);
        EXPECT_EQ(WendricApp::fromRawValue(i), all[i]);
    }
    EXPECT_EQ(WendricApp::fromRawValue(1), WendricApp(WendricApp::vellumo));
    EXPECT_EQ(WendricApp::fromRawValue(4), std::nullopt);
    EXPECT_EQ(WendricApp::fromRawValue(-1), std::nullopt);
}

TEST(WendricApp, EveryEntryHasItsTextsIconAndOwnStorePage)
{
    const WendricApp vellumo(WendricApp::vellumo);
    EXPECT_EQ(vellumo.name(), QStringLiteral("Vellumo"));
    EXPECT_NE(vellumo.description(), QStringLiteral("VELLUMO_DESCRIPTION"));

    std::set<QString> names, links;
    const QRegularExpression storePage(QStringLiteral("^https://.+id\\d{10}$"));
    for (const WendricApp &app : WendricApp::allCases()) {
        SCOPED_TRACE(app.rawValue());
        names.insert(app.name());
        links.insert(app.link().absoluteString());
        EXPECT_FALSE(app.description().endsWith(QLatin1String("_DESCRIPTION"))) << "missing from the string table";
        EXPECT_TRUE(storePage.match(app.link().absoluteString()).hasMatch()) << app.link().absoluteString().toStdString();
        const QImage icon = app.icon();
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), icon.height());
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(links.size(), 4u);
}

TEST(LocalizedString, ReadsTheTableOfTheLanguageAndFallsBackToTheKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("en.lproj")));
    QFile table(dir.path() + QStringLiteral("/en.lproj/Localizable.strings"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("/* App Name */\n\"Plain\" = \"Plain text\";\n// a line comment\n"
                "\"Escaped\" = \"say \\\"hi\\\"\\nnow \\U00e9\";\n\"Grüße\" = \"Greetings\";\n");
    table.close();
    const auto bundle = platform::Bundle::open(dir.path());
    ASSERT_TRUE(bundle);

    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Plain")), QStringLiteral("Plain text"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Escaped")), QStringLiteral("say \"hi\"\nnow é"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Grüße")), QStringLiteral("Greetings"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Missing")), QStringLiteral("Missing"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Missing"), QStringLiteral("Fallback")),
              QStringLiteral("Fallback"));
    EXPECT_EQ(platform::localizedString(*bundle, QStringLiteral("Plain"), {}, QStringLiteral("Other")),
              QStringLiteral("Plain"));

    QFile broken(dir.path() + QStringLiteral("/broken.strings"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\"unterminated\" = \"value\"\n");
    broken.close();
    EXPECT_EQ(platform::readStringsFile(broken.fileName()), std::nullopt);
}

/*
 * Checks that WendricApp lists four entries whose ids match both their positions and their raw
 * values. It also checks that every entry has a translated description, a square icon, and a store
 * link that no other entry shares.
 */
#include "common/apps/WendricApp.h"

#include <QRegularExpression>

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
    // Raw values outside 0 to 3 give no entry.
    EXPECT_EQ(WendricApp::fromRawValue(4), std::nullopt);
    EXPECT_EQ(WendricApp::fromRawValue(-1), std::nullopt);
}

TEST(WendricApp, EveryEntryHasItsTextsIconAndOwnStorePage)
{
    const WendricApp vellumo(WendricApp::vellumo);
    EXPECT_EQ(vellumo.name(), QStringLiteral("Vellumo"));
    EXPECT_NE(vellumo.description(), QStringLiteral("VELLUMO_DESCRIPTION"));

    std::set<QString> names, links;
    // A store link must use https and end in id followed by exactly ten digits.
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
    // Sets of size four confirm that no two entries share a name or a link.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(links.size(), 4u);
}

/*
 * Checks that firstLink returns the first link in a text exactly as it is written, or nothing when
 * there is none.
 */
#include "records/text/FirstLink.h"

#include <gtest/gtest.h>

using namespace records;

TEST(FirstLink, ReturnsTheFirstLinkAsWritten)
{
    // Trailing full stops, brackets and quotes are not part of the link. Email addresses count as
    // links. Version numbers, file names such as notes.txt and Wi-Fi payloads do not. Non-ASCII
    // hosts are kept as written, and only the earliest of several links is returned.
    const struct {
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"Visit example.com today", QStringLiteral("example.com")},
        {"Read more at https://example.org/docs/intro.", QStringLiteral("https://example.org/docs/intro")},
        {"https://example.com/a?b=c&d=e#f", QStringLiteral("https://example.com/a?b=c&d=e#f")},
        {"nothing to see here", std::nullopt},
        {"", std::nullopt},
        {"version 1.2.3, see notes.txt", std::nullopt},
        {"WIFI:S:Home;T:WPA;P:secret;;", std::nullopt},
        {"Write to someone@example.com, please", QStringLiteral("someone@example.com")},
        {"(www.example.net/page) and https://later.example.com", QStringLiteral("www.example.net/page")},
        {"Grüße von bücher.de!", QStringLiteral("bücher.de")},
        {"🎉 \"https://example.com/party\" 🎉", QStringLiteral("https://example.com/party")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(firstLink(QString::fromUtf8(c.text)), c.expected);
    }
}

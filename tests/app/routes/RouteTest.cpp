/*
 * Checks the exact URL texts the app builds for its routes, and how platform::RouteURL reads the
 * host and the query items of a parsed URL. readText parses the text with platform::URL and then
 * hands the result to RouteURL::read. Each reading test opens a Sandbox so it can check what a
 * read prints to the console.
 */
#include "app/routes/Routes.h"

#include "platform/text/RouteURL.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::optional<platform::RouteURL> readText(const QString &text)
{
    const auto url = platform::URL::fromString(text);
    // A text that does not parse fails here with the text attached, which shows which case went
    // wrong.
    EXPECT_TRUE(url) << text.toStdString();
    return platform::RouteURL::read(*url);
}

TEST(RouteURLs, TheSystemBuildsExactlyTheseTexts)
{
    EXPECT_EQ(app::scanURLText(), "vellumo://scan");
    EXPECT_EQ(app::scanImageURLText(), "vellumo://scanImage");
    EXPECT_EQ(app::pasteURLText(), "vellumo://paste");
    EXPECT_EQ(app::scanURLText(true), "vellumo://scan?openAfterScan=true");
    EXPECT_EQ(app::scanURLText(false), "vellumo://scan?openAfterScan=false");
    EXPECT_EQ(app::showItemWithURLText("0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F"),
              "vellumo://showItemWith?id=0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F");
}

TEST(RouteURLReader, ReadsTheHostAsWrittenWhateverTheScheme)
{
    testing_support::Sandbox sandbox;
    EXPECT_EQ(readText("vellumo://scan")->host(), "scan");
    // The host is taken whatever the scheme is, and its case is kept, so "Scan" is not folded to
    // "scan".
    EXPECT_EQ(readText("elsewhere://scan")->host(), "scan");
    EXPECT_EQ(readText("vellumo://Scan")->host(), "Scan");
    EXPECT_EQ(readText("vellumo://showItemWith?id=A")->host(), "showItemWith");
    // A successful read prints nothing.
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
}

TEST(RouteURLReader, AURLWithoutAHostIsInvalid)
{
    testing_support::Sandbox sandbox;
    // None of these three forms has a host, so each read fails and prints "Invalid URL" once; the
    // third has no scheme at all.
    EXPECT_FALSE(readText("vellumo:scan"));
    EXPECT_FALSE(readText("vellumo:///scan"));
    EXPECT_FALSE(readText("scan?openAfterScan=true"));
    EXPECT_EQ(sandbox.consoleLines(), QStringList({"Invalid URL", "Invalid URL", "Invalid URL"}));
}

TEST(RouteURLReader, TheFirstItemOfANameCountsWithOrWithoutAValue)
{
    testing_support::Sandbox sandbox;
    struct Case {
        const char *text;
        const char *name;
        std::optional<platform::URLQueryItem> item;
    };
    // The cases show that the first item of a name wins. A bare name gives an item with no value,
    // while "id=" gives an empty string. Values are percent-decoded, names match only with the
    // same case, and an absent or empty query gives no item.
    const Case cases[] = {
        {"vellumo://scan?openAfterScan=true&openAfterScan=false", "openAfterScan", {{"openAfterScan", "true"}}},
        {"vellumo://scan?openAfterScan&openAfterScan=true", "openAfterScan", {{"openAfterScan", std::nullopt}}},
        {"vellumo://showItemWith?id", "id", {{"id", std::nullopt}}},
        {"vellumo://showItemWith?id=", "id", {{"id", QString("")}}},
        {"vellumo://showItemWith?title=My%20Menu&id=B", "title", {{"title", "My Menu"}}},
        {"vellumo://showItemWith?ID=A", "id", std::nullopt},
        {"vellumo://showItemWith", "id", std::nullopt},
        {"vellumo://showItemWith?", "id", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto route = readText(c.text);
        ASSERT_TRUE(route) << c.text;
        EXPECT_EQ(route->firstItem(c.name), c.item) << c.text;
        // firstValue follows firstItem, so it is nullopt both when the name is missing and when
        // the item has no value.
        EXPECT_EQ(route->firstValue(c.name), c.item ? c.item->value : std::nullopt) << c.text;
    }
}

} // namespace

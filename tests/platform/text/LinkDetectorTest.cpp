#include "platform/text/LinkDetector.h"

#include <gtest/gtest.h>

using platform::LinkDetector;

namespace {

// One match: the characters selected in the text and the resulting absolute URL.
struct Found {
    QString written;
    QString url;
    bool operator==(const Found &) const = default;
};

// Lets gtest print a Found when an expectation fails.
void PrintTo(const Found &found, std::ostream *out)
{
    *out << found.written.toStdString() << " -> " << found.url.toStdString();
}

// Builds a fresh detector on each call; if make yields none, the failure is recorded and the
// result is empty.
std::vector<Found> find(const QString &text)
{
    const auto detector = LinkDetector::make();
    EXPECT_TRUE(detector);
    std::vector<Found> found;
    if (!detector)
        return found;
    for (const auto &match : detector->matches(text))
        found.push_back({text.mid(match.location, match.length), match.url.absoluteString()});
    return found;
}

} // namespace

TEST(LinkDetector, FindsEachKindOfWrittenLinkWithItsURL)
{
    const auto found = find(QStringLiteral(
        "Mail jo.doe+qr@example.co.uk or see www.example.org, ftp://files.example.net/a.txt and example.com:8080/x?y=1."));
    EXPECT_EQ(found, (std::vector<Found>{
                         {QStringLiteral("jo.doe+qr@example.co.uk"), QStringLiteral("mailto:jo.doe+qr@example.co.uk")},
                         {QStringLiteral("www.example.org"), QStringLiteral("http://www.example.org")},
                         {QStringLiteral("ftp://files.example.net/a.txt"), QStringLiteral("ftp://files.example.net/a.txt")},
                         {QStringLiteral("example.com:8080/x?y=1"), QStringLiteral("http://example.com:8080/x?y=1")},
                     }));
}

TEST(LinkDetector, LeavesOutEnclosingMarksAndSentencePunctuation)
{
    const struct {
        const char *text;
        const char *link;
    } cases[] = {
        {"(see https://example.com/wiki/Thing_(idea)).", "https://example.com/wiki/Thing_(idea)"},
        {"[https://example.com/list]", "https://example.com/list"},
        {"“https://example.com/quoted”, she said", "https://example.com/quoted"},
        {"'www.example.com/it's'?!", "www.example.com/it's"},
        {"访问 https://example.cn/页面。", "https://example.cn/页面"},
        {"<https://example.com/angle>", "https://example.com/angle"},
        {"More at https://example.com/more…", "https://example.com/more"},
        {"見て https://example.jp/a、 そして", "https://example.jp/a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = find(QString::fromUtf8(c.text));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().written, QString::fromUtf8(c.link));
    }
}

TEST(LinkDetector, AnyRunOfClosingBracketsIsTrimmedInOnePass)
{
    // Recounting the brackets for every closer took minutes for a run this long.
    const QString closers(300000, QLatin1Char(')'));
    const auto found = find(QStringLiteral("(see https://example.com/a_(b)") + closers + QStringLiteral(" and more"));
    ASSERT_EQ(found.size(), 1u);
    // All 300000 appended closers are trimmed; only the one balancing the path's own opening
    // parenthesis stays.
    EXPECT_EQ(found.front().written, QStringLiteral("https://example.com/a_(b)"));
}

TEST(LinkDetector, IgnoresWhatOnlyLooksLikeAHost)
{
    const char *texts[] = {
        "version 1.2.3",
        "open notes.txt and index.html",
        "e.g. this, i.e. that",
        "name@localhost",
        "https://",
        "write to mailto:!",
        "WIFI:S:example.com;T:WPA;P:pw;;",
        "scheme-less custom:thing",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(find(QString::fromUtf8(text)).empty());
    }
}

TEST(LinkDetector, LocationsAreUtf16Indices)
{
    const QString text = QStringLiteral("🎉🎉 https://example.com");
    const auto detector = LinkDetector::make();
    ASSERT_TRUE(detector);
    const auto matches = detector->matches(text);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches.front().location, 5);
    EXPECT_EQ(matches.front().length, 19);
}

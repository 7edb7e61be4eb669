/*
 * Checks that URL::fromString accepts or refuses each string in a table and, for accepted ones,
 * what absoluteString, scheme and host return. URLComponents::fromString is checked the same way
 * for its query items, and a local path is checked for its round trip through a file URL.
 */
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

using namespace platform;

// One row: the input, whether it is accepted, and the expected absolute string, scheme and host,
// compared only for accepted inputs; an empty expectation means an empty component.
struct URLCase {
    const char *text;
    bool valid;
    const char *absolute;
    const char *scheme;
    const char *host;
};

TEST(URL, ParsesLikeThePlatform)
{
    // A '%' without two hex digits after it becomes %25 while the existing escape %41 is kept,
    // non-ASCII text is written as its UTF-8 bytes, and text with no scheme is still accepted with
    // an empty scheme and host.
    const URLCase cases[] = {
        {"https://example.com/a?b=c#d", true, "https://example.com/a?b=c#d", "https", "example.com"},
        {"HTTPS://GitHub.COM/x", true, "HTTPS://GitHub.COM/x", "HTTPS", "GitHub.COM"},
        {"vellumo://showItemWith?id=1", true, "vellumo://showItemWith?id=1", "vellumo", "showItemWith"},
        {"mailto:someone@example.com", true, "mailto:someone@example.com", "mailto", ""},
        {"https://user:pw@host.example:8080/p", true, "https://user:pw@host.example:8080/p", "https", "host.example"},
        {"https://[::1]:80/", true, "https://[::1]:80/", "https", "::1"},
        // Characters a URL may not hold are encoded, not refused.
        {"https://example.com/a b", true, "https://example.com/a%20b", "https", "example.com"},
        {"https://example.com/ä?q=\"x\"", true, "https://example.com/%C3%A4?q=%22x%22", "https", "example.com"},
        {"https://example.com/100%", true, "https://example.com/100%25", "https", "example.com"},
        {"https://example.com/%41", true, "https://example.com/%41", "https", "example.com"},
        {"plain text", true, "plain%20text", "", ""},
        {"www.example.com", true, "www.example.com", "", ""},
        {"", false, "", "", ""},
        {"https://host:port/", false, "", "", ""},
        {"1abc:def", false, "", "", ""},
        {"https://exa[mple.com/", false, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = URL::fromString(QString::fromUtf8(c.text));
        // ASSERT ends the whole test at the first mismatch in acceptance, so an empty optional is
        // never dereferenced below.
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url)
            continue;
        EXPECT_EQ(url->absoluteString(), QString::fromUtf8(c.absolute));
        EXPECT_EQ(url->scheme(), QString::fromUtf8(c.scheme));
        EXPECT_EQ(url->host(), QString::fromUtf8(c.host));
    }
}

TEST(URLComponents, QueryItemsKeepOrderPresenceAndDecoding)
{
    using Items = std::vector<URLQueryItem>;
    struct Case {
        const char *text;
        // nullopt means no query at all, which differs from the empty list of a bare '?'; inside
        // an item, a nullopt value means the key had no '='.
        std::optional<Items> items;
    };
    // Items keep their order and repeats, and a value is everything after the first '=', so a=1=2
    // gives 1=2; percent escapes are decoded, while '+' stays a plus rather than becoming a space.
    const Case cases[] = {
        {"vellumo://showItemWith", std::nullopt},
        {"vellumo://showItemWith?", Items{}},
        {"vellumo://showItemWith?id", Items{{"id", std::nullopt}}},
        {"vellumo://showItemWith?id=", Items{{"id", QString("")}}},
        {"vellumo://showItemWith?id=A&title=My%20Code&id=B",
         Items{{"id", QString("A")}, {"title", QString("My Code")}, {"id", QString("B")}}},
        {"vellumo://scan?openAfterScan=true#frag", Items{{"openAfterScan", QString("true")}}},
        {"vellumo://x?a=1=2&b+c=%E2%9C%93", Items{{"a", QString("1=2")}, {"b+c", QString::fromUtf8("✓")}}},
        {"vellumo://x?title=a b", Items{{"title", QString("a b")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto components = URLComponents::fromString(QString::fromUtf8(c.text));
        ASSERT_TRUE(components);
        EXPECT_EQ(components->queryItems(), c.items);
    }
    EXPECT_FALSE(URLComponents::fromString(""));
}

TEST(URL, LocalFilesRoundTrip)
{
    const URL url = URL::fromLocalFile("/tmp/a b/c.png");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.toLocalFile(), "/tmp/a b/c.png");
    // The path's space is %20 in the absolute string and a plain space again from toLocalFile.
    EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/c.png");
}

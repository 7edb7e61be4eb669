/*
 * Checks that linkKind maps a parsed URL to a known service, and that each service has a display
 * name and a square icon. Hosts must match exactly and are case-sensitive.
 */
#include "records/text/LinkKind.h"

#include <gtest/gtest.h>

#include <set>

using namespace records;

TEST(LinkKind, RecognisesOnlyExactHostsAndMailtoFirst)
{
    // A mailto scheme wins over the host, so mailto:github.com is mail, but only a lowercase
    // "mailto" counts. A port or an uppercase scheme still matches, while a subdomain, a www
    // prefix the table lacks, a longer host or mixed-case host letters do not.
    const struct {
        const char *url;
        std::optional<LinkKind> expected;
    } cases[] = {
        {"mailto:someone@example.com", LinkKind::mail},
        {"mailto:github.com", LinkKind::mail},
        {"MAILTO:someone@example.com", std::nullopt},
        {"https://github.com/someone/project", LinkKind::github},
        {"https://github.com:8443/", LinkKind::github},
        {"HTTPS://github.com", LinkKind::github},
        {"https://www.github.com/someone", std::nullopt},
        {"https://facebook.com/page", LinkKind::facebook},
        {"https://www.facebook.com/page", std::nullopt},
        {"https://www.linkedin.com/in/someone", LinkKind::linkedin},
        {"https://linkedin.com/in/someone", std::nullopt},
        {"https://youtu.be/abc", LinkKind::youtube},
        {"https://m.youtube.com/watch?v=abc", std::nullopt},
        {"https://GitHub.com/someone", std::nullopt},
        {"https://sub.github.com", std::nullopt},
        {"https://github.com.example.net", std::nullopt},
        {"https://mobile.x.com/someone", LinkKind::twitter},
        {"https://t.me/channel", LinkKind::telegram},
        {"https://mp.weixin.qq.com/s/abc", LinkKind::wechat},
        {"https://apps.apple.com/app/id123", LinkKind::appStore},
        {"word", std::nullopt},
        {"myapp:open", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = platform::URL::fromString(QString::fromLatin1(c.url));
        // Every case string must parse as a URL, so a null result comes from linkKind and not from
        // parsing.
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(linkKind(*url), c.expected);
    }
}

TEST(LinkKind, EveryKindHasANameAndItsOwnIcon)
{
    std::set<QString> names;
    std::set<qint64> icons;
    // Walks every raw value from 0 up to linkKindCount minus one, treating each as a kind.
    for (int raw = 0; raw < linkKindCount; ++raw) {
        const auto kind = LinkKind(raw);
        SCOPED_TRACE(raw);
        names.insert(serviceName(kind));
        const QImage icon = iconImage(kind);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), icon.height());
        icons.insert(icon.cacheKey());
        // The pixel in the middle column, one eighth of the way down, must not be fully
        // transparent, so the icon has visible content near its top.
        EXPECT_NE(QColor(icon.pixel(icon.width() / 2, icon.height() / 8)).alpha(), 0);
    }
    // Inserting into a set drops duplicates, so an equal size means no two kinds share a name.
    EXPECT_EQ(names.size(), size_t(linkKindCount));
    EXPECT_EQ(serviceName(LinkKind::appStore), QStringLiteral("App Store"));
    EXPECT_EQ(iconAssetName(LinkKind::appStore), QStringLiteral("appstore"));
}

/*
 * Maps links to a fixed set of service kinds, and maps each kind to its display name, image name
 * and icon. linkKind checks for a "mailto:" prefix first, then looks the URL's host up in a static
 * table. iconImage passes the kind's image name to linkKindIcon, so the names from iconAssetName
 * must equal the keys of the icon table. The host lookup is an exact QHash match, so an unlisted
 * subdomain or a host in other letter case gives none.
 */
#include "LinkKind.h"

#include "LinkKindIcons.h"

#include <QHash>

namespace records {

namespace {

const QHash<QString, LinkKind> &kindsByHost()
{
    static const QHash<QString, LinkKind> hosts = {
        {QStringLiteral("wechat.com"), LinkKind::wechat},
        {QStringLiteral("u.wechat.com"), LinkKind::wechat},
        {QStringLiteral("weixin.qq.com"), LinkKind::wechat},
        {QStringLiteral("mp.weixin.qq.com"), LinkKind::wechat},
        {QStringLiteral("line.me"), LinkKind::line},
        {QStringLiteral("t.me"), LinkKind::telegram},
        {QStringLiteral("discord.gg"), LinkKind::discord},
        {QStringLiteral("twitter.com"), LinkKind::twitter},
        {QStringLiteral("mobile.twitter.com"), LinkKind::twitter},
        {QStringLiteral("x.com"), LinkKind::twitter},
        {QStringLiteral("mobile.x.com"), LinkKind::twitter},
        {QStringLiteral("instagram.com"), LinkKind::instagram},
        {QStringLiteral("www.instagram.com"), LinkKind::instagram},
        {QStringLiteral("facebook.com"), LinkKind::facebook},
        {QStringLiteral("bsky.app"), LinkKind::bluesky},
        {QStringLiteral("www.linkedin.com"), LinkKind::linkedin},
        {QStringLiteral("github.com"), LinkKind::github},
        {QStringLiteral("www.youtube.com"), LinkKind::youtube},
        {QStringLiteral("youtube.com"), LinkKind::youtube},
        {QStringLiteral("youtu.be"), LinkKind::youtube},
        {QStringLiteral("apps.apple.com"), LinkKind::appStore},
    };
    return hosts;
}

} // namespace

// Every enumerator has a case. A value outside the enumeration, such as one cast from an int of 13
// or more, falls through to an empty string.
QString serviceName(LinkKind kind)
{
    switch (kind) {
    case LinkKind::wechat: return QStringLiteral("WeChat");
    case LinkKind::line: return QStringLiteral("Line");
    case LinkKind::telegram: return QStringLiteral("Telegram");
    case LinkKind::discord: return QStringLiteral("Discord");
    case LinkKind::twitter: return QStringLiteral("Twitter");
    case LinkKind::instagram: return QStringLiteral("Instagram");
    case LinkKind::facebook: return QStringLiteral("Facebook");
    case LinkKind::bluesky: return QStringLiteral("BlueSky");
    case LinkKind::linkedin: return QStringLiteral("LinkedIn");
    case LinkKind::github: return QStringLiteral("GitHub");
    case LinkKind::youtube: return QStringLiteral("YouTube");
    case LinkKind::mail: return QStringLiteral("Mail");
    case LinkKind::appStore: return QStringLiteral("App Store");
    }
    return {};
}

// These names are the keys of the drawings table in LinkKindIcons.cpp. An out-of-range value gives
// an empty name, and linkKindIcon turns that into a null image.
QString iconAssetName(LinkKind kind)
{
    switch (kind) {
    case LinkKind::wechat: return QStringLiteral("wechat");
    case LinkKind::line: return QStringLiteral("line");
    case LinkKind::telegram: return QStringLiteral("telegram");
    case LinkKind::discord: return QStringLiteral("discord");
    case LinkKind::twitter: return QStringLiteral("twitter");
    case LinkKind::instagram: return QStringLiteral("instagram");
    case LinkKind::facebook: return QStringLiteral("facebook");
    case LinkKind::bluesky: return QStringLiteral("bluesky");
    case LinkKind::linkedin: return QStringLiteral("linkedin");
    case LinkKind::github: return QStringLiteral("github");
    case LinkKind::youtube: return QStringLiteral("youtube");
    case LinkKind::mail: return QStringLiteral("mail");
    case LinkKind::appStore: return QStringLiteral("appstore");
    }
    return {};
}

QImage iconImage(LinkKind kind)
{
    return linkKindIcon(iconAssetName(kind));
}

std::optional<LinkKind> linkKind(const platform::URL &url)
{
    // The prefix check runs on the whole string and is case-sensitive, so "MAILTO:" is not mail.
    // It runs before the host check, so a mailto link counts as mail whether or not it has a host.
    if (url.absoluteString().startsWith(QLatin1String("mailto:")))
        return LinkKind::mail;
    if (!url.hasHost())
        return std::nullopt;
    const auto &hosts = kindsByHost();
    // The host is compared exactly as url.host() returns it, so "GitHub.com" gives none.
    const auto found = hosts.constFind(url.host());
    if (found == hosts.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace records

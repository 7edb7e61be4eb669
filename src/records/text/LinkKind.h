#pragma once

#include "platform/foundation/URL.h"

#include <QImage>
#include <QString>

#include <optional>

namespace records {

// The well-known services a code's link can point to.
enum class LinkKind : int {
    wechat = 0,
    line = 1,
    telegram = 2,
    discord = 3,
    twitter = 4,
    instagram = 5,
    facebook = 6,
    bluesky = 7,
    linkedin = 8,
    github = 9,
    youtube = 10,
    mail = 11,
    appStore = 12,
};

inline constexpr int linkKindCount = 13;

// The name shown to people, also the title the detail screen proposes.
QString serviceName(LinkKind kind);
// The name of the kind's row icon among the application's images.
QString iconAssetName(LinkKind kind);
// The kind's row icon.
QImage iconImage(LinkKind kind);

// The service a link points to: "mailto:" links are mail; otherwise the host must equal one of the service's hosts
// exactly, letter case included.
std::optional<LinkKind> linkKind(const platform::URL &url);

} // namespace records

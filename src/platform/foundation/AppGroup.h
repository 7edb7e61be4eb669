#pragma once

#include <QString>

#include <optional>

namespace platform {

inline constexpr const char *appGroupIdentifier = "group.Orvanek.Tessaly";

// The folder shared by the programs: $VELLUMO_APP_GROUP_DIR, else $XDG_DATA_HOME/group.Orvanek.Tessaly.
// Made on first use, the user's alone (0700); empty when it cannot be made so.
std::optional<QString> appGroupContainer(const QString &identifier = QString::fromLatin1(appGroupIdentifier));

} // namespace platform

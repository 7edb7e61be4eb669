#pragma once

#include <QString>

#include <optional>

namespace platform {

inline constexpr const char *appGroupIdentifier = "group.Orvanek.Tessaly";

// The folder shared by the programs: $VELLUMO_APP_GROUP_DIR, else $XDG_DATA_HOME/group.Orvanek.Tessaly.
// Made on first use; empty when it cannot be made.
std::optional<QString> appGroupContainer(const QString &identifier = QString::fromLatin1(appGroupIdentifier));

} // namespace platform

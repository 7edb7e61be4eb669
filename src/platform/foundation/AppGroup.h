#pragma once

#include "PrivateFiles.h"

#include <QString>

#include <optional>

namespace platform {

inline constexpr const char *appGroupIdentifier = "group.Orvanek.Tessaly";

// The folder shared by the programs: $VELLUMO_APP_GROUP_DIR, else $XDG_DATA_HOME/group.Orvanek.Tessaly.
// Made on first use, the user's alone (0700); empty (with the reason) when it cannot be made so.
std::optional<QString> appGroupContainer(const QString &identifier = QString::fromLatin1(appGroupIdentifier),
                                         FolderFailure *failure = nullptr);

// Ends the program without its container: one that someone else could write to is refused with the reason and what
// to do, exit status 1; one that could not be made is the fatal error of its own.
[[noreturn]] void stopWithoutContainer(const FolderFailure &failure);

// Makes the user's folders that the programs rely on before Qt makes any of them, which it would make open to all
// under a lax umask: the runtime folder with the folders above it, and the container. A container that someone else
// could write to ends the program here, before anything else is done.
void prepareUserFolders();

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What the programs write is the user's alone: folders 0700, files 0600, nothing written through a link that someone
// else could have planted.

// Makes the folder, and every missing folder above it, 0700; the folders already above it stay as they are. The folder
// may be a link the user made: what counts is the folder it leads to, which others may then no longer enter. False
// (with the reason) when that is no folder, is someone else's or open to their writing, or the link is someone else's.
bool makePrivateFolder(const QString &path, QString *error = nullptr);

// The user's folder for passing files (the single-instance socket, the CSV export): "vellumo" in $XDG_RUNTIME_DIR
// when that folder is the user's own and closed to others, else "vellumo-runtime" in the cache folder
// ($XDG_CACHE_HOME, ~/.cache).
// Empty (with the reason) when it cannot be made private.
QString userRuntimeFolder(QString *error = nullptr);

// Replaces the file with the bytes in one step (written beside it and renamed over it, so a link in its place is
// replaced, never followed), readable by the user alone. A failed write, a full disk, leaves the file as it was.
bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace platform

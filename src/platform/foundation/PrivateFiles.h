#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What the programs write is the user's alone: folders 0700, files 0600, nothing written through a link that someone
// else could have planted.

// Why a folder could not be had as the user's private folder.
struct FolderFailure {
    QString reason; // names the folder, and what to do where the user can do something
    // Someone else could write to it, or change the way to it: refused, rather than failed.
    bool refused = false;
};

// Makes the folder, and every missing folder above it, 0700; the folders already above it stay as they are. Every
// folder and link on the way must be the user's or root's, and no one else may write to a folder on the way (unless
// it is sticky, as /tmp). The folder may be a link the user made: what counts is the folder it leads to, which keeps
// the mode the user gave it; the programs' own folder is closed to others who could look in. Only the user's own
// private group may write to either. False (with the reason) otherwise.
bool makePrivateFolder(const QString &path, FolderFailure *failure);
bool makePrivateFolder(const QString &path, QString *error = nullptr);

// Whether the folder is one that makePrivateFolder would take as it is, making and changing nothing.
bool isPrivateFolder(const QString &path);

// The user's folder for passing files (the single-instance socket, the CSV export): "vellumo" in $XDG_RUNTIME_DIR
// when that folder is the user's own and closed to others, else "vellumo-runtime" in the cache folder
// ($XDG_CACHE_HOME, ~/.cache), else, where others could write to the way there, "vellumo-runtime-UID" in the
// temporary folder.
// Empty (with the reason) when none can be made private.
QString userRuntimeFolder(QString *error = nullptr);

// Replaces the file with the bytes in one step (written beside it and renamed over it, so a link in its place is
// replaced, never followed), readable by the user alone. A failed write, a full disk, leaves the file as it was.
bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace platform

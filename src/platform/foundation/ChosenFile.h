#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the bytes to a file the user chose in a save dialog, in one step (written beside it and renamed into
// place, so a failed write leaves what was there). A link the user made is followed to its target; a link someone
// else owns is refused, as it may have been planted where the user looked. False with the reason otherwise.
bool writeChosenFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace platform

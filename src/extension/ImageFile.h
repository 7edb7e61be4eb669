#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace extension {

// The largest image file Sendlet reads.
inline constexpr qint64 maximumImageFileSize = 64 * 1024 * 1024;

// Why a file cannot be read as an image file: not there, unreadable, no regular file or too large. None when the
// file may be read.
std::optional<QString> imageFileProblem(const QString &path);

// The image in a file, read with the bounds above; none when the file cannot be read or holds no image.
std::optional<QImage> readImageFile(const QString &path);

} // namespace extension

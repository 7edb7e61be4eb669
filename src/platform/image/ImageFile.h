#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// An image that came from outside, or why there is none. Exactly one of the two is set.
struct ImageOrError {
    QImage image;
    QString error;

    bool ok() const { return !image.isNull(); }
};

// The one reader for image files from outside (intents, the import bar's picker, shared attachments): only regular
// files, at most maximumImageFileBytes, decoded within the bounds below. The error names the file and the reason.
ImageOrError readImageFile(const QString &path);

// The same decoding for image bytes already in memory.
ImageOrError decodeImage(const QByteArray &bytes);

// How the reader names a file it could not read, and why.
QString readFailure(const QString &path, const QString &reason);

// No phone or camera writes an image file this large: a 48-megapixel JPEG is about 25 MB, an uncompressed
// 61-megapixel TIFF about 180 MB.
inline constexpr qint64 maximumImageFileBytes = 256 * 1024 * 1024;
// Memory the decoder may take for one image at full size: a 64-megapixel photo at four bytes a pixel.
inline constexpr int decodeAllocationLimitMB = 256;
// Larger pictures are decoded at a reduced size (JPEG scales while decoding) with this long side; a code that fills
// a hundredth of a 48-megapixel photo still has several pixels a module there.
inline constexpr int maximumDecodedSide = 4096;

// The bytes of a regular file of at most `limit` bytes; a pipe, a device or a folder is refused without waiting on
// it. On failure the reason goes to error.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit, QString *error = nullptr);

} // namespace platform

/*
 * Checks a path before reading it as an image, then reads at most the 64 MiB bound and decodes the
 * bytes from memory with QImageReader.
 */
#include "ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace extension {

std::optional<QString> imageFileProblem(const QString &path)
{
    const QFileInfo info(path);
    // The checks run in order and the first failing one gives the message: missing, then not a
    // regular file, then too large, then not readable.
    if (!info.exists())
        return QStringLiteral("The file “%1” couldn’t be opened because there is no such file.").arg(path);
    if (!info.isFile())
        return QStringLiteral("The file “%1” couldn’t be opened because it is no regular file.").arg(path);
    if (info.size() > maximumImageFileSize)
        return QStringLiteral("The file “%1” couldn’t be opened because it is larger than 64 MiB.").arg(path);
    if (!info.isReadable())
        return QStringLiteral("The file “%1” couldn’t be opened because you don’t have permission to view it.")
            .arg(path);
    return std::nullopt;
}

std::optional<QImage> readImageFile(const QString &path)
{
    if (imageFileProblem(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was looked at: never read past the bound.
    QByteArray bytes = file.read(maximumImageFileSize + 1);
    // Reading one byte beyond the bound exposes a file that grew past it: a file of 64 MiB plus
    // one byte yields that many bytes and is refused.
    if (bytes.size() > maximumImageFileSize)
        return std::nullopt;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage image;
    // A reader failure and a null image both give none.
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace extension

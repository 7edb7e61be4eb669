/*
 * Reads an image file from disk and decodes it with Qt's image reader. readRegularFile opens the
 * path once, checks type and size on the open descriptor, and reads at most a limit. decodeImage
 * bounds the decoded size and turns reader failures into messages. readImageFile chains the two,
 * and readFailure prefixes each failure with the path.
 */
#include "ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString readFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot read the file %1: %2").arg(path, reason);
}

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit, QString *error)
{
    auto fail = [&](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = readFailure(path, reason);
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe without a writer returns at once; the type is then checked on what was
    // opened, not on the name, which another program may change in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(systemError(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(systemError(code));
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("it is a folder"));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("it is not a regular file"));
    }
    if (status.st_size > limit) {
        ::close(fd);
        // The limit is shown in whole MB, rounded down.
        return fail(QStringLiteral("it is larger than %1 MB").arg(limit / (1024 * 1024)));
    }
    QFile file;
    // From here the QFile owns the descriptor and closes it when it goes out of scope; only a
    // failed open leaves it to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    // A file that grows while it is read is cut off at the limit and refused, not followed.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > limit)
        return fail(QStringLiteral("it is larger than %1 MB").arg(limit / (1024 * 1024)));
    return bytes;
}

ImageOrError decodeImage(const QByteArray &bytes)
{
    // The default allows 128 MB, which refuses a 48-megapixel photo.
    QImageReader::setAllocationLimit(decodeAllocationLimitMB);
    // QBuffer needs a non-const array, hence the copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // size() reads only the header. An oversized picture is decoded straight to a size whose
    // longer side is maximumDecodedSide, keeping its proportions.
    const QSize size = reader.size();
    if (size.isValid() && qMax(size.width(), size.height()) > maximumDecodedSide)
        reader.setScaledSize(size.scaled(maximumDecodedSide, maximumDecodedSide, Qt::KeepAspectRatio));
    ImageOrError result;
    result.image = reader.read();
    if (result.image.isNull()) {
        // The full size is estimated at four bytes a pixel: an 8000 x 6000 picture needs
        // 192,000,000 bytes, which is compared with the allocation limit to name the failure.
        const qint64 fullBytes = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
        if (reader.error() == QImageReader::UnsupportedFormatError)
            result.error = QStringLiteral("not an image in a format this program reads");
        else if (fullBytes > qint64(decodeAllocationLimitMB) * 1024 * 1024)
            result.error = QStringLiteral("the picture is too large to decode (%1 x %2 pixels)")
                               .arg(size.width())
                               .arg(size.height());
        else
            result.error = reader.errorString();
    }
    return result;
}

ImageOrError readImageFile(const QString &path)
{
    QString error;
    const std::optional<QByteArray> bytes = readRegularFile(path, maximumImageFileBytes, &error);
    if (!bytes)
        return {QImage(), error};
    ImageOrError result = decodeImage(*bytes);
    // Read errors already name the path, so only decode errors are prefixed here.
    if (!result.ok())
        result.error = readFailure(path, result.error);
    return result;
}

} // namespace platform

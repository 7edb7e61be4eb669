/*
 * Exercises readImageFile and its helpers on files made on the fly in a QTemporaryDir: things that
 * are not regular files, files over the size limit, non-images, images whose declared size is too
 * large to decode, each common format, and photos large enough to be read at a reduced size.
 * Results are ImageOrError values. Failure checks compare the whole error text, which has the form
 * "cannot read the file <path>: <reason>", while success checks compare the size and sample pixels
 * of the decoded image.
 */
#include "platform/image/ImageFile.h"

#include "support/LargePicture.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

using platform::readImageFile;

namespace {

// A picture with a dark square in its middle, so that a decoded copy can be told from an empty one.
QImage picture(int width, int height)
{
    // White with a black centre, so the tests can expect the pixel at the middle to be dark and
    // one near a corner to be light.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::black);
    return image;
}

// A valid PNG header that claims width x height grey pixels: a few bytes on disk, gigabytes once decoded.
QByteArray hugePNGHeader(quint32 width, quint32 height)
{
    QByteArray header;
    // QDataStream writes the two sizes big-endian, the byte order PNG uses, and the five single
    // bytes complete the header fields.
    QDataStream(&header, QIODevice::WriteOnly) << width << height << quint8(8) << quint8(0) << quint8(0) << quint8(0)
                                               << quint8(0);
    // qCompress puts a four-byte length before its zlib stream; dropping it leaves the bare zlib
    // data an IDAT chunk holds. The 1024 zero bytes are far fewer than the claimed rows, and the
    // expected error names only the declared size.
    const QByteArray rows = qCompress(QByteArray(1024, '\0')).mid(4);
    using testing_support::pngChunk;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", rows) +
           pngChunk("IEND", {});
}

class ImageFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString path(const QString &name) const { return folder.path() + "/" + name; }

    // Saves in the given format and quality (-1 keeps the writer's default) and returns the path;
    // a failed save marks the test as failed without stopping it.
    QString save(const QString &name, const QImage &image, const char *format, int quality = -1)
    {
        EXPECT_TRUE(image.save(path(name), format, quality)) << "cannot write " << format;
        return path(name);
    }
};

TEST_F(ImageFileTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt)
{
    // A named pipe: opening it for reading would block until some writer appeared, so it must be
    // refused without being opened that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // /dev/zero and the pipe are refused as not regular, a folder gets its own reason, and a
    // missing file's reason is the system's error text.
    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {path("pipe"), "it is not a regular file"},
        {folder.path(), "it is a folder"},
        {path("missing.png"), "No such file or directory"},
    };
    for (const auto &c : cases) {
        const platform::ImageOrError result = readImageFile(c.path);
        EXPECT_FALSE(result.ok()) << c.path.toStdString();
        EXPECT_EQ(result.error, QStringLiteral("cannot read the file %1: %2").arg(c.path, c.reason));
    }
}

TEST_F(ImageFileTest, RefusesAFileBeyondTheLimitFromItsSizeAlone)
{
    // Sparse: no disk space taken, and a reader that read it whole would take a quarter of a gigabyte.
    QFile sparse(path("sparse.png"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // resize extends the file without writing data, to one byte past maximumImageFileBytes, so the
    // refusal has to come from the size alone.
    ASSERT_TRUE(sparse.resize(platform::maximumImageFileBytes + 1));
    sparse.close();
    const platform::ImageOrError result = readImageFile(sparse.fileName());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("cannot read the file %1: it is larger than 256 MB").arg(sparse.fileName()));

    QString error;
    // With a limit of 10 bytes, a small PNG is refused; the limit is shown in whole megabytes, so
    // 10 bytes reads as 0 MB.
    EXPECT_FALSE(platform::readRegularFile(save("small.png", picture(40, 30), "PNG"), 10, &error));
    EXPECT_TRUE(error.endsWith(": it is larger than 0 MB")) << error.toStdString();
}

TEST_F(ImageFileTest, WhatIsNoImageOrTooLargeToDecodeGivesAClearError)
{
    QFile text(path("note.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words, no picture");
    text.close();
    const platform::ImageOrError notImage = readImageFile(text.fileName());
    EXPECT_FALSE(notImage.ok());
    EXPECT_EQ(notImage.error,
              QStringLiteral("cannot read the file %1: not an image in a format this program reads").arg(text.fileName()));

    QFile bomb(path("bomb.png"));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    // 60000 x 60000 is 3.6 billion pixels, gigabytes at any depth, from a file of a few hundred
    // bytes.
    bomb.write(hugePNGHeader(60000, 60000));
    bomb.close();
    const platform::ImageOrError tooLarge = readImageFile(bomb.fileName());
    EXPECT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error, QStringLiteral("cannot read the file %1: the picture is too large to decode "
                                             "(60000 x 60000 pixels)")
                                  .arg(bomb.fileName()));

    // An empty byte array does not decode to an image either.
    EXPECT_FALSE(platform::decodeImage({}).ok());
}

TEST_F(ImageFileTest, ReadsEveryCommonFormatIncludingTIFFAndWebP)
{
    const QImage original = picture(120, 80);
    for (const char *format : {"PNG", "JPG", "BMP", "TIFF", "WEBP"}) {
        const platform::ImageOrError result = readImageFile(save(QStringLiteral("picture.") + format, original, format));
        ASSERT_TRUE(result.ok()) << format << ": " << result.error.toStdString();
        EXPECT_TRUE(result.error.isEmpty());
        EXPECT_EQ(result.image.size(), QSize(120, 80)) << format;
        // A dark centre at (60, 40) and a light corner at (5, 5) show that the content survived
        // each codec; the bounds of 64 and 192 leave room for JPEG's losses.
        EXPECT_LT(qGray(result.image.pixel(60, 40)), 64) << format;
        EXPECT_GT(qGray(result.image.pixel(5, 5)), 192) << format;
    }
}

TEST_F(ImageFileTest, LargePhotosReadAtAReducedSize)
{
    // Both are beyond Qt's default allocation limit of 128 MB.
    const struct {
        const char *name;
        QSize size;
        const char *format;
        QSize decoded;
    } cases[] = {
        {"square.png", {5800, 5800}, "PNG", {4096, 4096}},
        {"phone.jpg", {8000, 6000}, "JPG", {4096, 3072}},
    };
    for (const auto &c : cases) {
        const QString file = save(c.name, picture(c.size.width(), c.size.height()), c.format, 90);
        const platform::ImageOrError result = readImageFile(file);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(result.image.size(), c.decoded) << c.name;
        // The middle of the reduced image is still dark, so it holds the picture and not an empty
        // image.
        EXPECT_LT(qGray(result.image.pixel(c.decoded.width() / 2, c.decoded.height() / 2)), 64) << c.name;
    }
}

} // namespace

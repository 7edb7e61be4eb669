/*
 * Tests how QRToolkit generates and reads QR codes, with ZXing as an independent decoder to
 * cross-check them. Generated codes are checked for exact size, sharp modules, a kept quiet zone
 * and error correction level M. Reading is tried on codes turned, inverted, transparent or placed
 * on a larger ground by onCanvas(). With two codes in a picture, QRToolkit's result is compared
 * with ZXing's first result, and blank, noisy and null images must read as nothing.
 */
#include "common/qr/QRToolkit.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using WendricCommon::QRToolkit;

namespace {

QImage codeFor(const QString &text, qreal size = 1000)
{
    auto image = QRToolkit::generateFrom(text, size);
    EXPECT_TRUE(image.has_value()) << text.toStdString();
    // A missing value becomes a null image, which the callers assert against.
    return image.value_or(QImage());
}

ZXing::Result zxingRead(const QImage &image)
{
    // ZXing reads one luminance byte per pixel; bytesPerLine is passed because Qt pads each
    // scanline to a 4-byte boundary.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    return ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
}

QImage onCanvas(const QImage &code, QSize canvas, QTransform transform = {}, QColor ground = Qt::white)
{
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    // Smooth transforms give the turned code anti-aliased grey edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the canvas centre before the transform is applied, so a rotation turns
    // the code about its own centre and the code stays centred.
    painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    painter.setTransform(transform, true);
    painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return image;
}

} // namespace

TEST(QRToolkit, GeneratedCodesAreExactlySizeWideAndReadBack)
{
    const QString nearCapacity = QString(2300, QLatin1Char('q')); // level M holds 2331 bytes at most
    const struct {
        const char *name;
        QString text;
        qreal size;
    } cases[] = {
        {"ascii", QStringLiteral("https://example.com/path?query=1#part"), 1000},
        {"multi-byte", QStringLiteral("Grüße aus Köln — 東京タワー 🎉"), 1000},
        {"near capacity", nearCapacity, 1000},
        {"live activity size", QStringLiteral("https://example.org"), 300},
        {"odd size", QStringLiteral("HELLO 123"), 257},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = codeFor(c.text, c.size);
        ASSERT_FALSE(image.isNull());
        // The image is exactly size pixels square in both directions, including the odd size of
        // 257.
        EXPECT_EQ(image.width(), int(c.size));
        EXPECT_EQ(image.height(), int(c.size));
        EXPECT_EQ(QRToolkit::readFrom(image), c.text);

        const ZXing::Result read = zxingRead(image);
        ASSERT_TRUE(read.isValid());
        // ZXing must report the error correction level M for every generated code.
        EXPECT_EQ(read.ecLevel(), "M");
    }
}

TEST(QRToolkit, ModulesAreSharpAndTheQuietZoneIsKept)
{
    const QImage image = codeFor(QStringLiteral("https://example.com"), 1000).convertToFormat(QImage::Format_RGB32);
    bool onlyBlackAndWhite = true;
    int firstDark = -1;
    for (int y = 0; y < image.height() && onlyBlackAndWhite; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off, so only the colour is compared.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            onlyBlackAndWhite = onlyBlackAndWhite && (pixel == 0 || pixel == 0xFFFFFF);
            // firstDark ends as the leftmost dark column over all the rows scanned.
            if (pixel == 0 && (firstDark < 0 || x < firstDark))
                firstDark = x;
        }
    }
    // Any pixel that is not pure black or white also stops the row scan early. Below, four quiet
    // modules of 1000 / 33 ≈ 30.3 pixels end at 121.2, so the first dark column is expected at
    // 4000 / 33 = 121, plus 1, which is 122.
    EXPECT_TRUE(onlyBlackAndWhite);
    // A version 2 code is 25 modules plus 4 quiet modules on each side: 33 modules over 1000 pixels.
    EXPECT_EQ(firstDark, 4 * 1000 / 33 + 1);
}

TEST(QRToolkit, NothingToDrawGivesAnEmptyImageAndLossyTextGivesNothing)
{
    // A size of zero and text beyond capacity both give a value holding a null image. Text that
    // cannot be encoded exactly gives no value at all.
    const auto zeroSize = QRToolkit::generateFrom(QStringLiteral("https://example.com"), 0);
    ASSERT_TRUE(zeroSize.has_value());
    EXPECT_TRUE(zeroSize->isNull());

    const auto overCapacity = QRToolkit::generateFrom(QString(3000, QLatin1Char('q')), 1000);
    ASSERT_TRUE(overCapacity.has_value());
    EXPECT_TRUE(overCapacity->isNull());

    // 0xD800 is a high surrogate with no low surrogate after it, so the string has no exact UTF-8
    // form.
    const QString loneSurrogate = QStringLiteral("abc") + QChar(0xD800) + QStringLiteral("def");
    EXPECT_FALSE(QRToolkit::generateFrom(loneSurrogate, 1000).has_value());
}

TEST(QRToolkit, ReadsTurnedInvertedAndTransparentCodes)
{
    const QString text = QStringLiteral("https://example.com/turned");
    const QImage code = codeFor(text, 400);

    QImage inverted = code;
    inverted.invertPixels();

    QImage transparent = code.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(transparent.scanLine(y));
        for (int x = 0; x < transparent.width(); ++x)
            line[x] = qGray(line[x]) > 128 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
    }

    const struct {
        const char *name;
        QImage image;
    } cases[] = {
        {"quarter turn", onCanvas(code, {800, 800}, QTransform().rotate(90))},
        {"at an angle", onCanvas(code, {800, 800}, QTransform().rotate(33))},
        {"inverted", inverted},
        {"inverted on a dark ground", onCanvas(inverted, {700, 600}, {}, Qt::black)},
        {"transparent ground", transparent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QRToolkit::readFrom(c.image), text);
    }
}

TEST(QRToolkit, TwoCodesGiveTheDetectorsFirstAndNoCodeGivesNothing)
{
    const QString left = QStringLiteral("first code");
    const QString right = QStringLiteral("second code");
    QImage both(1200, 600, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    // The two 500-pixel codes sit side by side with 150 pixels of white between them.
    painter.drawImage(0, 50, codeFor(left, 500));
    painter.drawImage(650, 50, codeFor(right, 500));
    painter.end();

    const QImage gray = both.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const auto results = ZXing::ReadBarcodes(
        view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true).setTryRotate(true));
    ASSERT_EQ(results.size(), 2u);
    const QString detectorsFirst = QString::fromStdString(results.front().text());
    EXPECT_EQ(QRToolkit::readFrom(both), detectorsFirst);

    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage noise(640, 480, QImage::Format_RGB32);
    // A fixed seed keeps the noise image the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    EXPECT_EQ(QRToolkit::readFrom(blank), std::nullopt);
    EXPECT_EQ(QRToolkit::readFrom(noise), std::nullopt);
    EXPECT_EQ(QRToolkit::readFrom(QImage()), std::nullopt);
}

#include "QRToolkit.h"

#include "ReadCascade.h"

#include <QStringEncoder>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

namespace WendricCommon {
namespace {

// The writer's levels run 0-8 in pairs per QR level; 4 lands on M.
constexpr int eccLevelM = 4;
// The quiet zone the QR standard asks for, in modules.
constexpr int quietZoneModules = 4;
constexpr qreal maximumSize = 16384;
// No QR code holds more: 7,089 digits at the largest version and the lowest level; any other text, fewer bytes.
constexpr qsizetype maximumCodeBytes = 7089;

std::optional<std::string> utf8WithoutLoss(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

// Nearest-module scaling: every output pixel takes the colour of the module it falls in, so edges stay sharp
// whatever the ratio of size to modules.
QImage render(const ZXing::BitMatrix &matrix, int size)
{
    const int modules = matrix.width();
    QImage image(size, size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    std::vector<int> moduleOf(size);
    for (int i = 0; i < size; ++i)
        moduleOf[i] = int(qint64(i) * modules / size);
    int previousRow = -1;
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int row = moduleOf[y];
        if (row == previousRow) {
            std::memcpy(line, image.constScanLine(y - 1), size_t(size) * sizeof(QRgb));
            continue;
        }
        previousRow = row;
        for (int x = 0; x < size; ++x)
            line[x] = matrix.get(moduleOf[x], row) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

} // namespace

std::optional<QImage> QRToolkit::generateFrom(const QString &text, qreal size)
{
    const auto bytes = utf8WithoutLoss(text);
    if (!bytes)
        return std::nullopt;
    // Below one pixel there is nothing to draw; far beyond any screen the bitmap is not rendered.
    if (!(size >= 0.5) || size > maximumSize)
        return QImage();
    // The encoder would take a long text apart before it found out (a mebibyte: a fifth of a second).
    if (qsizetype(bytes->size()) > maximumCodeBytes)
        return QImage();
    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .setEccLevel(eccLevelM)
                     .setMargin(quietZoneModules)
                     .encode(*bytes, 0, 0);
    } catch (const std::exception &) {
        // Beyond the capacity of a code at level M.
        return QImage();
    }
    if (matrix.width() <= 0)
        return QImage();
    return render(matrix, int(std::lround(size)));
}

std::optional<QString> QRToolkit::readFrom(const QImage &image)
{
    return readWithSteps(image, stillImageSteps);
}

std::optional<QString> QRToolkit::readFromFrame(const QImage &frame)
{
    return readWithSteps(frame, cameraFrameSteps);
}

} // namespace WendricCommon

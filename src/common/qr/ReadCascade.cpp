#include "ReadCascade.h"

#include "ImageFilters.h"
#include "QRDecoders.h"

#include <QPainter>

namespace WendricCommon {
namespace {

// Larger pictures are averaged down first, by a whole factor (a 48-megapixel photo to 2666 x 2000): a code that
// fills a hundredth of such a photo still has three pixels a module, and nothing takes a second.
constexpr int maximumSide = 3000;
// The filter steps work on a copy at most this large, which bounds their time on a large photo without a code.
constexpr int filterSide = 1600;

// Transparent parts count as the white paper a code is printed on.
QImage luminance(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

std::optional<QString> readWithSteps(const QImage &image, ReadSteps steps)
{
    if (image.isNull())
        return std::nullopt;
    const QImage gray = reducedTo(luminance(image), maximumSide);
    if (gray.isNull())
        return std::nullopt;
    Decoded decoded;
    const auto found = [&](Decoded result) {
        decoded = std::move(result);
        return decoded.found;
    };
    if (steps & ReadStep::plain) {
        if (found(decodeWithZXing(gray)))
            return decoded.text;
        QImage inverse = gray;
        inverse.invertPixels();
        if (found(decodeWithZXing(inverse)))
            return decoded.text;
    }
    const QImage small = steps & (ReadStep::binarized | ReadStep::sharpened | ReadStep::stretched)
                             ? reducedTo(gray, filterSide)
                             : QImage();
    if ((steps & ReadStep::binarized) && found(decodeWithZXing(medianAdaptiveThreshold(small), true)))
        return decoded.text;
    if ((steps & ReadStep::sharpened) && found(decodeWithZXing(unsharpMasked(small))))
        return decoded.text;
    if ((steps & ReadStep::stretched) && found(decodeWithZXing(stretchedAndEnlarged(small))))
        return decoded.text;
    if ((steps & ReadStep::zbar) && found(decodeWithZBar(gray)))
        return decoded.text;
    return std::nullopt;
}

} // namespace WendricCommon

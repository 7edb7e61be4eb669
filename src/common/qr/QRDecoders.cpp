// Before anything of zxing-cpp, whose error macros clash with ZBar's C++ classes.
#include <zbar.h>

#include "QRDecoders.h"

#include "CodeText.h"
#include "ImageFilters.h"

#include <QPolygonF>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace WendricCommon {
namespace {

Decoded textOf(const ZXing::Result &result)
{
    return {true, messageText(result.contentType(), result.text())};
}

Decoded decodeSquaredUp(const QImage &gray, const zbar::zbar_symbol_t *symbol)
{
    QPolygonF corners;
    for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(symbol); ++i)
        corners << QPointF(zbar::zbar_symbol_get_loc_x(symbol, i), zbar::zbar_symbol_get_loc_y(symbol, i));
    if (corners.size() != 4)
        return {};
    // Four pixels and more a module for the small codes that ZBar reads where zxing-cpp does not.
    const QRectF box = corners.boundingRect();
    const QImage squared = squaredUp(gray, corners, std::clamp(int(4 * std::max(box.width(), box.height())), 256, 2048));
    if (const Decoded decoded = decodeWithZXing(squared); decoded.found)
        return decoded;
    return decodeWithZXing(medianAdaptiveThreshold(squared), true);
}

} // namespace

Decoded decodeWithZXing(const QImage &gray, bool binary)
{
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true).setTryRotate(true);
    if (binary)
        hints.setBinarizer(ZXing::Binarizer::BoolCast);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            return textOf(result);
    }
    return {};
}

Decoded decodeWithZBar(const QImage &gray)
{
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);

    // ZBar wants its rows packed.
    QByteArray pixels(qsizetype(gray.width()) * gray.height(), Qt::Uninitialized);
    for (int y = 0; y < gray.height(); ++y)
        std::memcpy(pixels.data() + qsizetype(y) * gray.width(), gray.constScanLine(y), size_t(gray.width()));
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                   &zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(gray.width()), unsigned(gray.height()));
    zbar::zbar_image_set_data(image.get(), pixels.constData(), ulong(pixels.size()), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return {};
    for (const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE)
            continue;
        // ZBar drops an ECI that names no character set (it turns the others into UTF-8), so zxing-cpp, shown the
        // code squared up, says what the code holds; ZBar's bytes count only where zxing-cpp still reads nothing.
        if (const Decoded squared = decodeSquaredUp(gray, symbol); squared.found)
            return squared;
        const QByteArray bytes(zbar::zbar_symbol_get_data(symbol), qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
        const bool gs1 = zbar::zbar_symbol_get_modifiers(symbol) & (1u << zbar::ZBAR_MOD_GS1);
        return {true, messageText(bytes, gs1)};
    }
    return {};
}

} // namespace WendricCommon

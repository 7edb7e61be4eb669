// Before anything of zxing-cpp, whose error macros clash with ZBar's C++ classes.
#include <zbar.h>

#include "QRDecoders.h"

#include "CodeText.h"

#include <ZXing/ReadBarcode.h>

#include <cstring>
#include <memory>

namespace WendricCommon {
namespace {

Decoded textOf(const ZXing::Result &result)
{
    return {true, messageText(result.contentType(), result.text())};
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
        // In binary mode ZBar converts what an ECI declares to UTF-8 and leaves other bytes as they are.
        const QByteArray bytes(zbar::zbar_symbol_get_data(symbol), qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
        const bool gs1 = zbar::zbar_symbol_get_modifiers(symbol) & (1u << zbar::ZBAR_MOD_GS1);
        return {true, messageText(bytes, gs1)};
    }
    return {};
}

} // namespace WendricCommon

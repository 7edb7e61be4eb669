#include "CodeText.h"

#include <ZXing/ByteArray.h>

namespace WendricCommon {

std::optional<QString> messageText(ZXing::ContentType type, const std::string &utf8)
{
    switch (type) {
    case ZXing::ContentType::Text:
    case ZXing::ContentType::GS1:
    case ZXing::ContentType::ISO15434:
        return QString::fromStdString(utf8);
    case ZXing::ContentType::Binary:
    case ZXing::ContentType::Mixed:
    case ZXing::ContentType::UnknownECI:
        break;
    }
    return std::nullopt;
}

std::optional<QString> messageText(const QByteArray &bytes, bool gs1)
{
    // The symbology identifier of a QR code, model 2; with FNC1 in first position for GS1 data.
    const ZXing::SymbologyIdentifier qrCode{'Q', gs1 ? '3' : '1'};
    const ZXing::Content content(ZXing::ByteArray(bytes.toStdString()), qrCode, gs1 ? "GS1" : "");
    return messageText(content.type(), content.utf8());
}

} // namespace WendricCommon

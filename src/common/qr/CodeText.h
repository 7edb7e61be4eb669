#pragma once

#include <QByteArray>
#include <QString>

#include <ZXing/Content.h>

#include <optional>
#include <string>

namespace WendricCommon {

// A code's text by zxing-cpp's classification of its content. Text, GS1 data (group separators kept) and ISO 15434
// messages are text, in the character set zxing-cpp settles on: the one an ECI declares, else its guess among
// ISO-8859-1, Shift_JIS and UTF-8. Binary and mixed payloads and undeclared ECIs give nothing.
std::optional<QString> messageText(ZXing::ContentType type, const std::string &utf8);

// The same for the raw bytes of a QR code that another decoder read, classified by zxing-cpp itself, so that both
// decoders give the same text for the same bytes.
std::optional<QString> messageText(const QByteArray &bytes, bool gs1);

} // namespace WendricCommon

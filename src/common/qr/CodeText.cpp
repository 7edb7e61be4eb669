#include "CodeText.h"

#include <QStringDecoder>

namespace WendricCommon {

std::optional<QString> messageText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto byte = uchar(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace WendricCommon

// Image files from outside: decoded by the one bounded reader, then read for a code by the whole cascade.
#include "common/qr/QRToolkit.h"
#include "platform/image/ImageFile.h"
#include "support/FuzzApplication.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Larger pictures only repeat the same work more slowly; the decoder's own bounds are fuzzed at every size.
constexpr qint64 maximumPixelsToRead = 512 * 512;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::ensureApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::ImageOrError decoded = platform::decodeImage(bytes);
    if (decoded.ok() == !decoded.error.isEmpty())
        __builtin_trap();
    if (decoded.ok() && qint64(decoded.image.width()) * decoded.image.height() <= maximumPixelsToRead) {
        const std::optional<QString> text = WendricCommon::QRToolkit::readFrom(decoded.image);
        // A text is always valid UTF-16 without control characters but tab and line breaks.
        if (text) {
            for (const QChar c : *text) {
                if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                    __builtin_trap();
            }
            if (text->toUtf8().isEmpty() != text->isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}

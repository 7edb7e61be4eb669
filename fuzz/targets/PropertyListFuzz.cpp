// Settings files that another program may have written.
#include "platform/foundation/PropertyList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QVariantMap> dictionary = platform::readPropertyList(bytes);
    if (!dictionary)
        return 0;
    // Every value of a dictionary that could be read goes through all three conversions whatever
    // its type, so each conversion is exercised on values of other types too; unreadable input
    // returns early.
    for (const QVariant &value : *dictionary) {
        platform::propertyListAs<bool>(value);
        platform::propertyListAs<qint64>(value);
        platform::propertyListAs<QString>(value);
    }
    return 0;
}

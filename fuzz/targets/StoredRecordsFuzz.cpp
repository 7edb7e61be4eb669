// Records read back from what was stored or sent: the watch companion's favourites and the store's version stamp.
#include "records/watch/CodableFavorite.h"

#include "platform/store/Schema.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace records;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto favorites = decodeFavorites(bytes)) {
        // What decodes encodes again and reads back the same.
        const std::optional<QByteArray> again = encodeFavorites(*favorites);
        if (again && decodeFavorites(*again) != favorites)
            std::abort();
    }
    platform::store::Version::fromText(QString::fromUtf8(bytes));
    return 0;
}

// The URL a route handler reads: any text handed to the program as a URL.
#include "platform/text/RouteURL.h"
#include "platform/foundation/URL.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<platform::URL> url = platform::URL::fromString(text);
    if (!url)
        return 0;
    if (const std::optional<platform::RouteURL> route = platform::RouteURL::read(*url)) {
        for (const platform::URLQueryItem &item : route->queryItems())
            route->firstValue(item.name);
        route->firstItem(QStringLiteral("id"));
    }
    return 0;
}

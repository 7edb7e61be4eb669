/*
 * Turns a URL into its host and query items, then answers lookups by scanning those items in
 * stored order.
 */
#include "RouteURL.h"

#include "platform/foundation/Console.h"

namespace platform {

std::optional<RouteURL> RouteURL::read(const URL &url)
{
    const auto components = URLComponents::fromURL(url);
    if (!components || !url.hasHost()) {
        print(QStringLiteral("Invalid URL"));
        return std::nullopt;
    }
    RouteURL route;
    route.m_host = url.host();
    // A URL without a query keeps an empty list, so every lookup simply finds nothing.
    route.m_items = components->queryItems().value_or(std::vector<URLQueryItem>{});
    return route;
}

std::optional<URLQueryItem> RouteURL::firstItem(const QString &name) const
{
    for (const URLQueryItem &item : m_items) {
        if (item.name == name)
            return item;
    }
    return std::nullopt;
}

std::optional<QString> RouteURL::firstValue(const QString &name) const
{
    const auto item = firstItem(name);
    // A found item without a value passes its empty optional straight through.
    return item ? item->value : std::nullopt;
}

} // namespace platform

#pragma once

#include "platform/foundation/URL.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {

// What an open-URL handler reads of a URL: the host and the query items, never the scheme.
class RouteURL {
public:
    // Empty, after the console line "Invalid URL", when the URL breaks into no components or has no host.
    static std::optional<RouteURL> read(const URL &url);

    // As written: hosts compare case-sensitively.
    QString host() const { return m_host; }
    const std::vector<URLQueryItem> &queryItems() const { return m_items; }
    // The first item of that name; later items of the same name do not count.
    std::optional<URLQueryItem> firstItem(const QString &name) const;
    // The first item's value: empty when there is no such item or it has no value ("?id"); "?id=" gives "".
    std::optional<QString> firstValue(const QString &name) const;

private:
    QString m_host;
    std::vector<URLQueryItem> m_items;
};

} // namespace platform

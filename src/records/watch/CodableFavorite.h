#pragma once

#include "records/Records.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace records {

// One favourite as the watch companion receives it. Keys "id", "url", and "title" only when there is a title.
struct CodableFavorite {
    QString id; // the favourite's uuid
    QString url;
    std::optional<QString> title;

    bool operator==(const CodableFavorite &) const = default;

    // Needs "id" and "url" as texts; takes "title" when it is a text.
    static std::optional<CodableFavorite> decode(const QJsonObject &object);
};

size_t qHash(const CodableFavorite &favorite, size_t seed = 0);

// The JSON array of the favourites in the given order, as the platform's encoder writes it by default: compact,
// keys in the order encoded, UTF-8, "\/" for every slash. None (and a console line) when a text is not valid
// Unicode.
std::optional<QByteArray> encodeFavorites(const std::vector<CodableFavorite> &favorites);
std::optional<QByteArray> makeFavoritesJSON(const QList<Favorite *> &favorites);
// Reads the payload back; none when it is not an array of favourites.
std::optional<std::vector<CodableFavorite>> decodeFavorites(const QByteArray &json);

} // namespace records

/*
 * Converts favourites to and from the JSON payload sent to the watch companion. encodeFavorites
 * writes the bytes itself through appendString, which keeps the key order id, url, title and the
 * escaping described below. decodeFavorites reads the payload with QJsonDocument and
 * CodableFavorite::decode. makeFavoritesJSON first copies live Favorite objects into plain
 * records, then encodes them.
 */
#include "CodableFavorite.h"

#include "platform/foundation/Console.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace records {

namespace {

// A JSON string the way the platform's encoder writes it: the quotation mark and the backslash escaped, the slash
// as "\/", the short forms for backspace, form feed, line feed, carriage return and tab, other control
// characters as \u00xx, everything else as UTF-8.
void appendString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

} // namespace

std::optional<CodableFavorite> CodableFavorite::decode(const QJsonObject &object)
{
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue url = object.value(QLatin1String("url"));
    if (!id.isString() || !url.isString())
        return std::nullopt;
    // A "title" that is not a string, such as a number or null, is dropped instead of failing the
    // decode. Extra keys are ignored.
    CodableFavorite favorite{id.toString(), url.toString(), std::nullopt};
    const QJsonValue title = object.value(QLatin1String("title"));
    if (title.isString())
        favorite.title = title.toString();
    return favorite;
}

size_t qHash(const CodableFavorite &favorite, size_t seed)
{
    // Whether a title exists is hashed separately from its text, so no title and an empty title
    // hash differently. This matches operator==, which tells them apart.
    return qHashMulti(seed, favorite.id, favorite.url, favorite.title.has_value(), favorite.title.value_or(QString()));
}

std::optional<QByteArray> encodeFavorites(const std::vector<CodableFavorite> &favorites)
{
    QByteArray out = "[";
    for (size_t i = 0; i < favorites.size(); ++i) {
        const CodableFavorite &favorite = favorites[i];
        // All three texts are checked before anything of this favourite is written. One invalid
        // text discards the whole output, not just this entry.
        for (const QString *text : {&favorite.id, &favorite.url, favorite.title ? &*favorite.title : nullptr})
            if (text && !text->isValidUtf16()) {
                platform::print(QStringLiteral("The favourites could not be encoded: a text is not valid Unicode"));
                return std::nullopt;
            }
        // The comma goes before every entry except the first, so an empty list gives "[]".
        if (i > 0)
            out += ',';
        out += "{\"id\":";
        appendString(out, favorite.id);
        out += ",\"url\":";
        appendString(out, favorite.url);
        if (favorite.title) {
            out += ",\"title\":";
            appendString(out, *favorite.title);
        }
        out += '}';
    }
    out += ']';
    return out;
}

std::optional<QByteArray> makeFavoritesJSON(const QList<Favorite *> &favorites)
{
    std::vector<CodableFavorite> records;
    records.reserve(size_t(favorites.size()));
    for (const Favorite *favorite : favorites)
        records.push_back({favorite->uuid(), favorite->url(), favorite->title()});
    return encodeFavorites(records);
}

std::optional<std::vector<CodableFavorite>> decodeFavorites(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Unparsable input and a top-level object both give none. An empty array gives an empty
    // vector.
    if (!document.isArray())
        return std::nullopt;
    std::vector<CodableFavorite> favorites;
    for (const QJsonValue &value : document.array()) {
        // An element that is not an object converts to an empty object, which has no "id" and so
        // fails. One bad element fails the whole payload.
        std::optional<CodableFavorite> favorite = CodableFavorite::decode(value.toObject());
        if (!favorite)
            return std::nullopt;
        favorites.push_back(*favorite);
    }
    return favorites;
}

} // namespace records

/*
 * Encodes the activity's content state to JSON and back using the three shared key names. The hash
 * is kept consistent with the state's equality.
 */
#include "QRActivityAttributes.h"

namespace screens {
namespace {
const QString idKey = QStringLiteral("id");
const QString titleKey = QStringLiteral("title");
const QString urlKey = QStringLiteral("url");
} // namespace

QJsonObject QRActivityAttributes::ContentState::encode() const
{
    QJsonObject object{{idKey, id}, {urlKey, url}};
    if (title)
        object.insert(titleKey, *title);
    return object;
}

std::optional<QRActivityAttributes::ContentState> QRActivityAttributes::ContentState::decode(const QJsonObject &object)
{
    const QJsonValue id = object.value(idKey);
    const QJsonValue url = object.value(urlKey);
    const QJsonValue title = object.value(titleKey);
    if (!id.isString() || !url.isString())
        return std::nullopt;
    // Unlike CodableFavorite::decode, a title that is present but of another type rejects the
    // whole state.
    ContentState state{id.toString(), std::nullopt, url.toString()};
    if (title.isString())
        state.title = title.toString();
    else if (!title.isUndefined() && !title.isNull())
        return std::nullopt; // a title that is not text is a decoding error, like a missing id
    return state;
}

size_t qHash(const QRActivityAttributes::ContentState &state, size_t seed) noexcept
{
    // The has-title flag is mixed in before the title text, so no title and an empty title give
    // different hashes.
    size_t hash = qHashMulti(seed, state.id, state.title.has_value());
    if (state.title)
        hash = qHashMulti(hash, *state.title);
    return qHashMulti(hash, state.url);
}

} // namespace screens

/*
 * Defines the current 2.2.1 layout: the schema, constructors for new records and each type's
 * attribute list with defaults. A new record starts from the bare description through
 * PersistentModel(schemaMetadata()). Each field is then set through its setter, so the usual
 * signals fire and History's url passes through platform::wellFormed. Every required attribute
 * carries a default maker; the optional title has none.
 */
#include "SchemaV2_2_1.h"

#include "platform/runtime/WallClock.h"

namespace records::SchemaV2_2_1 {

platform::store::Schema schema()
{
    return platform::store::schemaOf<Favorite, History>({2, 2, 1});
}

Favorite::Favorite(const QString &uuid, double orderIndex, const std::optional<QString> &title, const QString &url)
    : PersistentModel(schemaMetadata())
{
    setUuid(uuid);
    setOrderIndex(orderIndex);
    // Passing std::nullopt leaves the record with no title, which the attribute's optional flag
    // allows.
    setTitle(title);
    setUrl(url);
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<Favorite>(QStringLiteral("Favorite"), {
        {QStringLiteral("uuid"), AttributeType::string, false, [] { return QVariant(QString()); }},
        {QStringLiteral("orderIndex"), AttributeType::real, false, [] { return QVariant(0.0); }},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, false, [] { return QVariant(QString()); }},
    });
    return entity;
}

History::History(const QString &uuid, const QDateTime &date, const QString &url)
    : PersistentModel(schemaMetadata())
{
    setUuid(uuid);
    setDate(date);
    setUrl(url);
}

const platform::store::EntityDescription &History::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<History>(QStringLiteral("History"), {
        {QStringLiteral("uuid"), AttributeType::string, false, [] { return QVariant(QString()); }},
        {QStringLiteral("date"), AttributeType::date, false, [] { return QVariant(platform::WallClock::now()); }},
        {QStringLiteral("url"), AttributeType::string, false, [] { return QVariant(QString()); }},
    });
    return entity;
}

} // namespace records::SchemaV2_2_1

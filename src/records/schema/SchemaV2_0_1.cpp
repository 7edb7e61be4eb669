/*
 * Registers the 2.0.1 layout as version {2, 0, 1}: Favorite with id, date, title and url, and
 * History with id, date and url. Only title is flagged true; id, date and url are flagged false,
 * whereas SchemaV2.h reads id as optional.
 */
#include "SchemaV2_0_1.h"

namespace records::SchemaV2_0_1 {

platform::store::Schema schema()
{
    return platform::store::schemaOf<Favorite, History>({2, 0, 1});
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<Favorite>(QStringLiteral("Favorite"), {
        {QStringLiteral("id"), AttributeType::uuid, false, {}},
        {QStringLiteral("date"), AttributeType::date, false, {}},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, false, {}},
    });
    return entity;
}

const platform::store::EntityDescription &History::schemaMetadata()
{
    using platform::store::AttributeType;
    // There is no title entry, since History has no title.
    static const auto entity = platform::store::entityOf<History>(QStringLiteral("History"), {
        {QStringLiteral("id"), AttributeType::uuid, false, {}},
        {QStringLiteral("date"), AttributeType::date, false, {}},
        {QStringLiteral("url"), AttributeType::string, false, {}},
    });
    return entity;
}

} // namespace records::SchemaV2_0_1

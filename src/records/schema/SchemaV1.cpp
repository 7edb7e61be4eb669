/*
 * Describes the 1.0.0 store layout: the schema pairs version {1, 0, 0} with both record types, and
 * each type lists date, title and url, all flagged true, matching the std::optional accessors
 * declared in SchemaV1.h.
 */
#include "SchemaV1.h"

namespace records::SchemaV1 {

platform::store::Schema schema()
{
    return platform::store::schemaOf<Favorite, History>({1, 0, 0});
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    // A function-local static, so the description is built once on the first call and every later
    // call returns that same object.
    static const auto entity = platform::store::entityOf<Favorite>(QStringLiteral("Favorite"), {
        {QStringLiteral("date"), AttributeType::date, true, {}},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, true, {}},
    });
    return entity;
}

const platform::store::EntityDescription &History::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<History>(QStringLiteral("History"), {
        {QStringLiteral("date"), AttributeType::date, true, {}},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, true, {}},
    });
    return entity;
}

} // namespace records::SchemaV1

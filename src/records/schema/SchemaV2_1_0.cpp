/*
 * Registers version 2.1.0, whose Favorite inserts an orderIndex real between date and title,
 * flagged true like title. Only Favorite's description is defined here, because History is
 * SchemaV2_0_1's class and uses its description.
 */
#include "SchemaV2_1_0.h"

namespace records::SchemaV2_1_0 {

platform::store::Schema schema()
{
    return platform::store::schemaOf<Favorite, History>({2, 1, 0});
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<Favorite>(QStringLiteral("Favorite"), {
        {QStringLiteral("id"), AttributeType::uuid, false, {}},
        {QStringLiteral("date"), AttributeType::date, false, {}},
        {QStringLiteral("orderIndex"), AttributeType::real, true, {}},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, false, {}},
    });
    return entity;
}

} // namespace records::SchemaV2_1_0

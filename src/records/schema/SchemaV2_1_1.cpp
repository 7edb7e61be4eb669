/*
 * Registers version 2.1.1, whose Favorite drops date and flags orderIndex false, leaving title as
 * the only attribute flagged true. Only Favorite's description is defined in this file, built once
 * on the first call like the other versions.
 */
#include "SchemaV2_1_1.h"

namespace records::SchemaV2_1_1 {

platform::store::Schema schema()
{
    return platform::store::schemaOf<Favorite, History>({2, 1, 1});
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    static const auto entity = platform::store::entityOf<Favorite>(QStringLiteral("Favorite"), {
        {QStringLiteral("id"), AttributeType::uuid, false, {}},
        {QStringLiteral("orderIndex"), AttributeType::real, false, {}},
        {QStringLiteral("title"), AttributeType::string, true, {}},
        {QStringLiteral("url"), AttributeType::string, false, {}},
    });
    return entity;
}

} // namespace records::SchemaV2_1_1

/*
 * Implements the schema helpers: version text in both directions, attribute lookup by name, and
 * layout strings that let two schemas be compared by field names, types and optionality alone.
 */
#include "Schema.h"

#include <QStringList>

namespace platform::store {

QString Version::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

std::optional<Version> Version::fromText(const QString &text)
{
    // Example: "2.10.0" gives 2, 10 and 0, while "2.10", "2.x.0" and "1.-1.0" all give nullopt.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    Version version;
    int *fields[] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *fields[i] = parts[i].toInt(&ok);
        if (!ok || *fields[i] < 0)
            return std::nullopt;
    }
    return version;
}

int EntityDescription::indexOf(const QString &attributeName) const
{
    for (size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].name == attributeName)
            return int(i);
    return -1;
}

QString EntityDescription::layout() const
{
    // Indexed by the AttributeType value, so the order here must follow the enum.
    static const char *typeNames[] = {"string", "real", "date", "uuid"};
    QStringList fields;
    for (const Attribute &attribute : attributes)
        fields << attribute.name + QLatin1Char(':') + QLatin1String(typeNames[int(attribute.type)]) +
                      (attribute.isOptional ? QStringLiteral("?") : QString());
    // Example: an entity Note with a required string title and an optional string body gives
    // Note(title:string,body:string?).
    return name + QLatin1Char('(') + fields.join(QLatin1Char(',')) + QLatin1Char(')');
}

const EntityDescription *Schema::entity(const QString &name) const
{
    for (const EntityDescription *entity : entities)
        if (entity->name == name)
            return entity;
    return nullptr;
}

bool Schema::contains(const EntityDescription *entity) const
{
    return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

QString Schema::layout() const
{
    QStringList parts;
    for (const EntityDescription *entity : entities)
        parts << entity->layout();
    // Sorting makes the result independent of the order in which entities are listed.
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

} // namespace platform::store

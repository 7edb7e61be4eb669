/*
 * Tells the intents runtime, for each parameter type, the type name it lists, the text form of a
 * value (shown for defaults) and how command-line text becomes a value. Entity types are resolved
 * through their DefaultQuery, and AppEntityType states what such a type provides.
 */
#pragma once

#include "AppEntity.h"
#include "IntentFile.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <vector>

namespace platform {

// An entity type the runtime can offer: identified by id, displayable, with a default query.
template <typename E>
concept AppEntityType = requires(const E &entity, const typename E::DefaultQuery &query, const QStringList &ids) {
    { E::typeDisplayRepresentation() } -> std::convertible_to<TypeDisplayRepresentation>;
    { entity.displayRepresentation() } -> std::convertible_to<DisplayRepresentation>;
    { entity.id } -> std::convertible_to<QString>;
    { query.entities(ids) } -> std::convertible_to<std::vector<E>>;
    { query.suggestedEntities() } -> std::convertible_to<std::vector<E>>;
    { query.defaultResult() } -> std::convertible_to<std::optional<E>>;
};

// How the runtime names, shows and reads the values of one parameter type.
template <typename T>
struct IntentValueTraits;

template <>
struct IntentValueTraits<bool> {
    static QString typeName() { return QStringLiteral("Boolean"); }
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // Only the exact lowercase words count: "True" or "1" put the reason in error and give no
    // value.
    static std::optional<bool> parse(const QString &text, QString *error)
    {
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        *error = QStringLiteral("a Boolean is true or false, not \"%1\"").arg(text);
        return std::nullopt;
    }
};

template <>
struct IntentValueTraits<IntentFile> {
    static QString typeName() { return QStringLiteral("File"); }
    static QString text(const IntentFile &file) { return file.path.value_or(file.filename); }
    // Never fails: a file that cannot be read still becomes an IntentFile carrying its readError,
    // so error is left untouched.
    static std::optional<IntentFile> parse(const QString &text, QString *)
    {
        return IntentFile::fromPath(text);
    }
};

template <typename E>
    requires AppEntityType<E>
struct IntentValueTraits<E> {
    static QString typeName() { return E::typeDisplayRepresentation().name; }
    // The id is the text form, so an entity default is listed as the id that parse would look up.
    static QString text(const E &entity) { return entity.id; }
    // The text is an entity's id, resolved by the type's default query.
    static std::optional<E> parse(const QString &text, QString *error)
    {
        // The text is looked up as a single id; when the query returns several entities, the first
        // is taken.
        std::vector<E> found = typename E::DefaultQuery{}.entities(QStringList{text});
        if (found.empty()) {
            *error = QStringLiteral("no %1 has the id \"%2\"").arg(typeName(), text);
            return std::nullopt;
        }
        return found.front();
    }
};

template <typename E>
    requires AppEntityType<E>
EntitySummary summarize(const E &entity)
{
    return {entity.id, entity.displayRepresentation()};
}

} // namespace platform

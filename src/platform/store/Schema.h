#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace platform::store {

class PersistentModel;
struct BackingData;

// A schema version: major.minor.patch.
struct Version {
    int major = 1;
    int minor = 0;
    int patch = 0;

    QString text() const;
    static std::optional<Version> fromText(const QString &text);
    auto operator<=>(const Version &) const = default;
};

// The value types a record field can hold. Values travel as QVariant: QString, double, QDateTime, QUuid; an
// invalid QVariant is "no value".
enum class AttributeType { string, real, date, uuid };

struct Attribute {
    QString name;
    AttributeType type = AttributeType::string;
    bool isOptional = false;
    // The declared default, taken each time a new record is made; none when empty.
    std::function<QVariant()> defaultValue;

    bool hasDefault() const { return bool(defaultValue); }
};

// One record type as the store sees it: entity name, fields in declaration order, and the backing-data
// initialiser that turns stored values into an object of the type.
struct EntityDescription {
    QString name;
    std::vector<Attribute> attributes;
    std::function<PersistentModel *(BackingData)> make;

    int indexOf(const QString &attributeName) const; // -1 when absent
    // Name, types and optionality of every field: what must match for a store to hold this layout.
    QString layout() const;
};

// A versioned schema: its version and its record types in order.
struct Schema {
    Version version;
    std::vector<const EntityDescription *> entities;

    const EntityDescription *entity(const QString &name) const;
    bool contains(const EntityDescription *entity) const;
    // Equal for schemas whose entities have the same layouts, whatever version they carry.
    QString layout() const;
};

} // namespace platform::store

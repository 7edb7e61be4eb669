/*
 * Declares the test record types and two schemas. Note and OldNote share the entity name Note, so
 * a file written with oldSchema (1.0.0) can be migrated to currentSchema (1.1.0), which also adds
 * Tag. Each type's static EntityDescription lists its fields in index order and gives a factory
 * that builds the type from BackingData. The accessors read and write those fields by index and
 * emit the matching signal.
 */
#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>

#include <optional>

// Small record types for exercising the store on its own: a "Note" in two layouts and a "Tag".
namespace testrecords {

using platform::store::AttributeType;
using platform::store::BackingData;
using platform::store::EntityDescription;
using platform::store::PersistentModel;

class Note : public PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariant rank READ rankValue NOTIFY rankChanged)

public:
    // Indices into the attribute list below, in its order: text 0, rank 1, stamp 2.
    enum Field { TextField, RankField, StampField };
    explicit Note(const QString &text, std::optional<double> rank = std::nullopt)
        : PersistentModel(schemaMetadata())
    {
        setText(text);
        setRank(rank);
    }
    explicit Note(BackingData data)
        : PersistentModel(std::move(data))
    {
    }
    static const EntityDescription &schemaMetadata()
    {
        // Each field entry gives the name, the type, whether the field may be absent, and a maker
        // for the value a required field takes where it has none. The stamp default is seven
        // seconds after the epoch, in UTC.
        static const EntityDescription entity{
            QStringLiteral("Note"),
            {{QStringLiteral("text"), AttributeType::string, false, [] { return QVariant(QString()); }},
             {QStringLiteral("rank"), AttributeType::real, true, {}},
             {QStringLiteral("stamp"), AttributeType::date, false, [] { return QVariant(QDateTime::fromSecsSinceEpoch(7, Qt::UTC)); }}},
            [](BackingData data) -> PersistentModel * { return new Note(std::move(data)); }};
        return entity;
    }
    QString text() const { return value(TextField).toString(); }
    void setText(const QString &text)
    {
        setValue(TextField, text);
        emit textChanged();
    }
    // Yields nullopt where no rank is stored.
    std::optional<double> rank() const { return optionalValue<double>(RankField); }
    QVariant rankValue() const { return value(RankField); }
    void setRank(std::optional<double> rank)
    {
        // A missing rank is stored as an invalid QVariant, which rankValue hands to the property
        // unchanged.
        setValue(RankField, rank ? QVariant(*rank) : QVariant());
        emit rankChanged();
    }

signals:
    void textChanged();
    void rankChanged();
};

// The "Note" of an older layout: only an optional text.
class OldNote : public PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant text READ textValue NOTIFY textChanged)

public:
    explicit OldNote(BackingData data)
        : PersistentModel(std::move(data))
    {
    }
    static const EntityDescription &schemaMetadata()
    {
        // Same entity name as Note, but with a single optional text field at index 0.
        static const EntityDescription entity{QStringLiteral("Note"),
                                              {{QStringLiteral("text"), AttributeType::string, true, {}}},
                                              [](BackingData data) -> PersistentModel * { return new OldNote(std::move(data)); }};
        return entity;
    }
    // Gives nullopt where the text was never set, as for the row writeOldStore inserts with an
    // empty map.
    std::optional<QString> text() const { return optionalValue<QString>(0); }
    QVariant textValue() const { return value(0); }
    void setText(const std::optional<QString> &text)
    {
        setValue(0, fromOptional(text));
        emit textChanged();
    }

signals:
    void textChanged();
};

class Tag : public PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    explicit Tag(const QString &name)
        : PersistentModel(schemaMetadata())
    {
        setValue(0, name);
    }
    explicit Tag(BackingData data)
        : PersistentModel(std::move(data))
    {
    }
    static const EntityDescription &schemaMetadata()
    {
        static const EntityDescription entity{QStringLiteral("Tag"),
                                              {{QStringLiteral("name"), AttributeType::string, false, {}}},
                                              [](BackingData data) -> PersistentModel * { return new Tag(std::move(data)); }};
        return entity;
    }
    QString name() const { return value(0).toString(); }

signals:
    void nameChanged();
};

inline platform::store::Schema currentSchema()
{
    // Version 1.1.0 with Note and Tag; the migration test's plan goes from oldSchema to this.
    return {{1, 1, 0}, {&Note::schemaMetadata(), &Tag::schemaMetadata()}};
}

inline platform::store::Schema oldSchema()
{
    return {{1, 0, 0}, {&OldNote::schemaMetadata()}};
}

} // namespace testrecords

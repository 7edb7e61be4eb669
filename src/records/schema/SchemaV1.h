/*
 * Declares the 1.0.0 Favorite and History records, which have the same shape: each wraps backing
 * data handed in by the store and reads or writes date, title and url through its Field index.
 * Every field is optional, so each has a typed std::optional getter and setter plus a QVariant
 * pair bound to its Qt property. Each setter emits that field's own changed signal. A record's
 * identity comes from the store's persistent identifier, not from a stored field.
 */
#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 1.0.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace records::SchemaV1 {

// The version and its record types, Favorite first.
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant date READ dateValue WRITE setDateValue NOTIFY dateChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QVariant url READ urlValue WRITE setUrlValue NOTIFY urlChanged)

public:
    // Listed in the same order as the attributes in schemaMetadata().
    enum Field { DateField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    // No id is stored in this layout; the identity returned is the one the store assigns.
    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    std::optional<QDateTime> date() const { return optionalValue<QDateTime>(DateField); }
    void setDate(const std::optional<QDateTime> &value) { setField(DateField, value, &Favorite::dateChanged); }
    QVariant dateValue() const { return value(DateField); }
    // Property writes are turned into an optional and sent through setDate, so QML and C++ writes
    // share one path and both emit dateChanged.
    void setDateValue(const QVariant &value) { setDate(optionalFrom<QDateTime>(value)); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &Favorite::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    std::optional<QString> url() const { return optionalValue<QString>(UrlField); }
    void setUrl(const std::optional<QString> &value) { setField(UrlField, value, &Favorite::urlChanged); }
    QVariant urlValue() const { return value(UrlField); }
    void setUrlValue(const QVariant &value) { setUrl(optionalFrom<QString>(value)); }

signals:
    void dateChanged();
    void titleChanged();
    void urlChanged();
};

class History : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant date READ dateValue WRITE setDateValue NOTIFY dateChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QVariant url READ urlValue WRITE setUrlValue NOTIFY urlChanged)

public:
    // Same indices as Favorite's Field, since both types list the same three attributes.
    enum Field { DateField, TitleField, UrlField };

    explicit History(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    // Like Favorite, History has no stored identity and reuses the store's identifier.
    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    std::optional<QDateTime> date() const { return optionalValue<QDateTime>(DateField); }
    void setDate(const std::optional<QDateTime> &value) { setField(DateField, value, &History::dateChanged); }
    QVariant dateValue() const { return value(DateField); }
    void setDateValue(const QVariant &value) { setDate(optionalFrom<QDateTime>(value)); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &History::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    std::optional<QString> url() const { return optionalValue<QString>(UrlField); }
    void setUrl(const std::optional<QString> &value) { setField(UrlField, value, &History::urlChanged); }
    QVariant urlValue() const { return value(UrlField); }
    void setUrlValue(const QVariant &value) { setUrl(optionalFrom<QString>(value)); }

signals:
    void dateChanged();
    void titleChanged();
    void urlChanged();
};

} // namespace records::SchemaV1

/*
 * Declares the 2.2.0 records, in which both types carry a required QUuid id and a new optional
 * uuid string side by side. Favorite keeps orderIndex, now a plain double, along with an optional
 * title and a url; History keeps date and url. Optional fields reach Qt properties through
 * QVariant pairs built on std::optional, while required ones bind their typed getter and setter
 * directly. Every setter emits its own changed signal.
 */
#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 2.2.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace records::SchemaV2_2_0 {

// The version and its record types, Favorite first.
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QVariant uuid READ uuidValue WRITE setUuidValue NOTIFY uuidChanged)
    Q_PROPERTY(double orderIndex READ orderIndex WRITE setOrderIndex NOTIFY orderIndexChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // Against the 2.1.1 attribute list (id, orderIndex, title, url), uuid is inserted second.
    enum Field { IdField, UuidField, OrderIndexField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    // Read with QVariant::value, so an absent id gives a null QUuid rather than an empty optional.
    QUuid id() const { return value(IdField).value<QUuid>(); }
    void setId(const QUuid &value) { setField(IdField, value, &Favorite::idChanged); }
    // The uuid is text here, not a QUuid like id, and it may be absent.
    std::optional<QString> uuid() const { return optionalValue<QString>(UuidField); }
    void setUuid(const std::optional<QString> &value) { setField(UuidField, value, &Favorite::uuidChanged); }
    QVariant uuidValue() const { return value(UuidField); }
    void setUuidValue(const QVariant &value) { setUuid(optionalFrom<QString>(value)); }
    // orderIndex is no longer optional; a stored value that does not convert reads as 0.0 through
    // QVariant::value.
    double orderIndex() const { return value(OrderIndexField).value<double>(); }
    void setOrderIndex(double value) { setField(OrderIndexField, value, &Favorite::orderIndexChanged); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &Favorite::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value) { setField(UrlField, value, &Favorite::urlChanged); }

signals:
    void idChanged();
    void uuidChanged();
    void orderIndexChanged();
    void titleChanged();
    void urlChanged();
};

class History : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QVariant uuid READ uuidValue WRITE setUuidValue NOTIFY uuidChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // History has its own indices: DateField is 2 and UrlField is 3, unlike in Favorite.
    enum Field { IdField, UuidField, DateField, UrlField };

    explicit History(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    QUuid id() const { return value(IdField).value<QUuid>(); }
    void setId(const QUuid &value) { setField(IdField, value, &History::idChanged); }
    // The same optional string uuid as Favorite's, read and written through the same optional
    // path.
    std::optional<QString> uuid() const { return optionalValue<QString>(UuidField); }
    void setUuid(const std::optional<QString> &value) { setField(UuidField, value, &History::uuidChanged); }
    QVariant uuidValue() const { return value(UuidField); }
    void setUuidValue(const QVariant &value) { setUuid(optionalFrom<QString>(value)); }
    // Required in this layout; an unconvertible value reads as a default-constructed, invalid
    // QDateTime.
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value) { setField(DateField, value, &History::dateChanged); }
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value) { setField(UrlField, value, &History::urlChanged); }

signals:
    void idChanged();
    void uuidChanged();
    void dateChanged();
    void urlChanged();
};

} // namespace records::SchemaV2_2_0

/*
 * Declares the 2.0.0 records, which add a stored id alongside date and url. In Favorite, id and
 * title are optional and reach Qt properties as QVariant through the *Value pairs. Date and url
 * are plain QDateTime and QString properties, read by converting the stored value. History has no
 * title, so its Field indices differ from Favorite's: url is index 2 there and 3 in Favorite.
 */
#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 2.0.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace records::SchemaV2 {

// The version and its record types, Favorite first.
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant id READ idValue WRITE setIdValue NOTIFY idChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // Order follows the Q_PROPERTY list; IdField comes first, which shifts every other index up by
    // one against SchemaV1.
    enum Field { IdField, DateField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    // The id is now stored and may be absent, unlike the 1.0.0 records, which had no id of their
    // own.
    std::optional<QUuid> id() const { return optionalValue<QUuid>(IdField); }
    void setId(const std::optional<QUuid> &value) { setField(IdField, value, &Favorite::idChanged); }
    QVariant idValue() const { return value(IdField); }
    void setIdValue(const QVariant &value) { setId(optionalFrom<QUuid>(value)); }
    // A stored value that is missing or of another type converts to a default-constructed
    // QDateTime through QVariant::value.
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value) { setField(DateField, value, &Favorite::dateChanged); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &Favorite::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value) { setField(UrlField, value, &Favorite::urlChanged); }

signals:
    void idChanged();
    void dateChanged();
    void titleChanged();
    void urlChanged();
};

class History : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant id READ idValue WRITE setIdValue NOTIFY idChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // Only three indices: without a title, UrlField is 2, so Favorite's Field values cannot be
    // used on History.
    enum Field { IdField, DateField, UrlField };

    explicit History(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    std::optional<QUuid> id() const { return optionalValue<QUuid>(IdField); }
    void setId(const std::optional<QUuid> &value) { setField(IdField, value, &History::idChanged); }
    QVariant idValue() const { return value(IdField); }
    void setIdValue(const QVariant &value) { setId(optionalFrom<QUuid>(value)); }
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value) { setField(DateField, value, &History::dateChanged); }
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value) { setField(UrlField, value, &History::urlChanged); }

signals:
    void idChanged();
    void dateChanged();
    void urlChanged();
};

} // namespace records::SchemaV2

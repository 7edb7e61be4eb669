/*
 * Declares the 2.1.0 Favorite, which adds an optional orderIndex and reads id as a plain QUuid,
 * and takes History unchanged from 2.0.1 through an alias. Required fields (id, date, url) are
 * bound directly to typed Qt properties. Optional ones (orderIndex, title) go through QVariant
 * pairs that convert to and from std::optional. Each setter stores the value and emits that
 * field's own changed signal.
 */
#pragma once

#include "records/schema/SchemaV2_0_1.h"

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 2.1.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace records::SchemaV2_1_0 {

// The version and its record types, Favorite first.
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QVariant orderIndex READ orderIndexValue WRITE setOrderIndexValue NOTIFY orderIndexChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    // OrderIndexField sits between DateField and TitleField, matching the attribute order in
    // SchemaV2_1_0.cpp, so TitleField is 3 here.
    enum Field { IdField, DateField, OrderIndexField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    // Converts through QVariant::value, so a missing or unconvertible id reads as a null QUuid.
    QUuid id() const { return value(IdField).value<QUuid>(); }
    void setId(const QUuid &value) { setField(IdField, value, &Favorite::idChanged); }
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value) { setField(DateField, value, &Favorite::dateChanged); }
    std::optional<double> orderIndex() const { return optionalValue<double>(OrderIndexField); }
    void setOrderIndex(const std::optional<double> &value) { setField(OrderIndexField, value, &Favorite::orderIndexChanged); }
    QVariant orderIndexValue() const { return value(OrderIndexField); }
    // Property writes from QML arrive here and take setOrderIndex's path, signal included.
    void setOrderIndexValue(const QVariant &value) { setOrderIndex(optionalFrom<double>(value)); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &Favorite::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value) { setField(UrlField, value, &Favorite::urlChanged); }

signals:
    void idChanged();
    void dateChanged();
    void orderIndexChanged();
    void titleChanged();
    void urlChanged();
};

// History kept the layout of 2.0.1.
using History = SchemaV2_0_1::History;

} // namespace records::SchemaV2_1_0

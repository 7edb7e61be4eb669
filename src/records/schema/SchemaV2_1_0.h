#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 2.1.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace SchemaV2_1_0 {

platform::store::Version versionIdentifier();
// The record types, Favorite first.
std::vector<const platform::store::EntityDescription *> models();
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QVariant orderIndex READ orderIndexValue WRITE setOrderIndexValue NOTIFY orderIndexChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    enum Field { IdField, DateField, OrderIndexField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data);
    static const platform::store::EntityDescription &schemaMetadata();

    QUuid id() const { return value(IdField).value<QUuid>(); }
    void setId(const QUuid &value);
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value);
    std::optional<double> orderIndex() const { return optionalValue<double>(OrderIndexField); }
    void setOrderIndex(const std::optional<double> &value);
    QVariant orderIndexValue() const { return value(OrderIndexField); }
    void setOrderIndexValue(const QVariant &value);
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value);
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value);
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value);

signals:
    void idChanged();
    void dateChanged();
    void orderIndexChanged();
    void titleChanged();
    void urlChanged();
};

class History : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    enum Field { IdField, DateField, UrlField };

    explicit History(platform::store::BackingData data);
    static const platform::store::EntityDescription &schemaMetadata();

    QUuid id() const { return value(IdField).value<QUuid>(); }
    void setId(const QUuid &value);
    QDateTime date() const { return value(DateField).value<QDateTime>(); }
    void setDate(const QDateTime &value);
    QString url() const { return value(UrlField).value<QString>(); }
    void setUrl(const QString &value);

signals:
    void idChanged();
    void dateChanged();
    void urlChanged();
};

} // namespace SchemaV2_1_0

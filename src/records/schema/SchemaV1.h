#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// Records as version 1.0.0 stored them. Only the migration reads and changes them; they are made from
// stored data and have no initialiser of their own.
namespace SchemaV1 {

platform::store::Version versionIdentifier();
// The record types, Favorite first.
std::vector<const platform::store::EntityDescription *> models();
platform::store::Schema schema();

class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    Q_PROPERTY(QVariant date READ dateValue WRITE setDateValue NOTIFY dateChanged)
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QVariant url READ urlValue WRITE setUrlValue NOTIFY urlChanged)

public:
    enum Field { DateField, TitleField, UrlField };

    explicit Favorite(platform::store::BackingData data);
    static const platform::store::EntityDescription &schemaMetadata();

    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    std::optional<QDateTime> date() const { return optionalValue<QDateTime>(DateField); }
    void setDate(const std::optional<QDateTime> &value);
    QVariant dateValue() const { return value(DateField); }
    void setDateValue(const QVariant &value);
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value);
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value);
    std::optional<QString> url() const { return optionalValue<QString>(UrlField); }
    void setUrl(const std::optional<QString> &value);
    QVariant urlValue() const { return value(UrlField); }
    void setUrlValue(const QVariant &value);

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
    enum Field { DateField, TitleField, UrlField };

    explicit History(platform::store::BackingData data);
    static const platform::store::EntityDescription &schemaMetadata();

    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    std::optional<QDateTime> date() const { return optionalValue<QDateTime>(DateField); }
    void setDate(const std::optional<QDateTime> &value);
    QVariant dateValue() const { return value(DateField); }
    void setDateValue(const QVariant &value);
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value);
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value);
    std::optional<QString> url() const { return optionalValue<QString>(UrlField); }
    void setUrl(const std::optional<QString> &value);
    QVariant urlValue() const { return value(UrlField); }
    void setUrlValue(const QVariant &value);

signals:
    void dateChanged();
    void titleChanged();
    void urlChanged();
};

} // namespace SchemaV1

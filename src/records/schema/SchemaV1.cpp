#include "SchemaV1.h"

namespace SchemaV1 {

platform::store::Version versionIdentifier()
{
    return {1, 0, 0};
}

std::vector<const platform::store::EntityDescription *> models()
{
    return {&Favorite::schemaMetadata(), &History::schemaMetadata()};
}

platform::store::Schema schema()
{
    return {versionIdentifier(), models()};
}

Favorite::Favorite(platform::store::BackingData data)
    : PersistentModel(std::move(data))
{
}

const platform::store::EntityDescription &Favorite::schemaMetadata()
{
    using platform::store::AttributeType;
    static const platform::store::EntityDescription entity{
        QStringLiteral("Favorite"),
        {
            {QStringLiteral("date"), AttributeType::date, true, {}},
            {QStringLiteral("title"), AttributeType::string, true, {}},
            {QStringLiteral("url"), AttributeType::string, true, {}},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * { return new Favorite(std::move(data)); }};
    return entity;
}

void Favorite::setDate(const std::optional<QDateTime> &value)
{
    setValue(DateField, value ? QVariant::fromValue(*value) : QVariant());
    emit dateChanged();
}

void Favorite::setDateValue(const QVariant &value)
{
    setDate(value.isValid() && !value.isNull() ? std::optional<QDateTime>(value.value<QDateTime>()) : std::nullopt);
}

void Favorite::setTitle(const std::optional<QString> &value)
{
    setValue(TitleField, value ? QVariant::fromValue(*value) : QVariant());
    emit titleChanged();
}

void Favorite::setTitleValue(const QVariant &value)
{
    setTitle(value.isValid() && !value.isNull() ? std::optional<QString>(value.value<QString>()) : std::nullopt);
}

void Favorite::setUrl(const std::optional<QString> &value)
{
    setValue(UrlField, value ? QVariant::fromValue(*value) : QVariant());
    emit urlChanged();
}

void Favorite::setUrlValue(const QVariant &value)
{
    setUrl(value.isValid() && !value.isNull() ? std::optional<QString>(value.value<QString>()) : std::nullopt);
}

History::History(platform::store::BackingData data)
    : PersistentModel(std::move(data))
{
}

const platform::store::EntityDescription &History::schemaMetadata()
{
    using platform::store::AttributeType;
    static const platform::store::EntityDescription entity{
        QStringLiteral("History"),
        {
            {QStringLiteral("date"), AttributeType::date, true, {}},
            {QStringLiteral("title"), AttributeType::string, true, {}},
            {QStringLiteral("url"), AttributeType::string, true, {}},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * { return new History(std::move(data)); }};
    return entity;
}

void History::setDate(const std::optional<QDateTime> &value)
{
    setValue(DateField, value ? QVariant::fromValue(*value) : QVariant());
    emit dateChanged();
}

void History::setDateValue(const QVariant &value)
{
    setDate(value.isValid() && !value.isNull() ? std::optional<QDateTime>(value.value<QDateTime>()) : std::nullopt);
}

void History::setTitle(const std::optional<QString> &value)
{
    setValue(TitleField, value ? QVariant::fromValue(*value) : QVariant());
    emit titleChanged();
}

void History::setTitleValue(const QVariant &value)
{
    setTitle(value.isValid() && !value.isNull() ? std::optional<QString>(value.value<QString>()) : std::nullopt);
}

void History::setUrl(const std::optional<QString> &value)
{
    setValue(UrlField, value ? QVariant::fromValue(*value) : QVariant());
    emit urlChanged();
}

void History::setUrlValue(const QVariant &value)
{
    setUrl(value.isValid() && !value.isNull() ? std::optional<QString>(value.value<QString>()) : std::nullopt);
}

} // namespace SchemaV1

#include "SchemaV2_1_1.h"

namespace SchemaV2_1_1 {

platform::store::Version versionIdentifier()
{
    return {2, 1, 1};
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
            {QStringLiteral("id"), AttributeType::uuid, false, {}},
            {QStringLiteral("orderIndex"), AttributeType::real, false, {}},
            {QStringLiteral("title"), AttributeType::string, true, {}},
            {QStringLiteral("url"), AttributeType::string, false, {}},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * { return new Favorite(std::move(data)); }};
    return entity;
}

void Favorite::setId(const QUuid &value)
{
    setValue(IdField, QVariant::fromValue(value));
    emit idChanged();
}

void Favorite::setOrderIndex(double value)
{
    setValue(OrderIndexField, QVariant::fromValue(value));
    emit orderIndexChanged();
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

void Favorite::setUrl(const QString &value)
{
    setValue(UrlField, QVariant::fromValue(value));
    emit urlChanged();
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
            {QStringLiteral("id"), AttributeType::uuid, false, {}},
            {QStringLiteral("date"), AttributeType::date, false, {}},
            {QStringLiteral("url"), AttributeType::string, false, {}},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * { return new History(std::move(data)); }};
    return entity;
}

void History::setId(const QUuid &value)
{
    setValue(IdField, QVariant::fromValue(value));
    emit idChanged();
}

void History::setDate(const QDateTime &value)
{
    setValue(DateField, QVariant::fromValue(value));
    emit dateChanged();
}

void History::setUrl(const QString &value)
{
    setValue(UrlField, QVariant::fromValue(value));
    emit urlChanged();
}

} // namespace SchemaV2_1_1

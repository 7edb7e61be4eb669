#include "SchemaV2_2_1.h"

#include "platform/runtime/WallClock.h"

namespace SchemaV2_2_1 {

platform::store::Version versionIdentifier()
{
    return {2, 2, 1};
}

std::vector<const platform::store::EntityDescription *> models()
{
    return {&Favorite::schemaMetadata(), &History::schemaMetadata()};
}

platform::store::Schema schema()
{
    return {versionIdentifier(), models()};
}

Favorite::Favorite(const QString &uuid, double orderIndex, const std::optional<QString> &title, const QString &url)
    : PersistentModel(schemaMetadata())
{
    setUuid(uuid);
    setOrderIndex(orderIndex);
    setTitle(title);
    setUrl(url);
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
            {QStringLiteral("uuid"), AttributeType::string, false, [] { return QVariant(QString()); }},
            {QStringLiteral("orderIndex"), AttributeType::real, false, [] { return QVariant(0.0); }},
            {QStringLiteral("title"), AttributeType::string, true, {}},
            {QStringLiteral("url"), AttributeType::string, false, [] { return QVariant(QString()); }},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * {
            return new Favorite(std::move(data));
        }};
    return entity;
}

void Favorite::setUuid(const QString &value)
{
    setValue(UuidField, value);
    emit uuidChanged();
}

void Favorite::setOrderIndex(double value)
{
    setValue(OrderIndexField, value);
    emit orderIndexChanged();
}

void Favorite::setTitle(const std::optional<QString> &value)
{
    setValue(TitleField, fromOptional(value));
    emit titleChanged();
}

void Favorite::setTitleValue(const QVariant &value)
{
    setTitle(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt);
}

void Favorite::setUrl(const QString &value)
{
    setValue(UrlField, value);
    emit urlChanged();
}

History::History(const QString &uuid, const QDateTime &date, const QString &url)
    : PersistentModel(schemaMetadata())
{
    setUuid(uuid);
    setDate(date);
    setUrl(url);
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
            {QStringLiteral("uuid"), AttributeType::string, false, [] { return QVariant(QString()); }},
            {QStringLiteral("date"), AttributeType::date, false, [] { return QVariant(platform::WallClock::now()); }},
            {QStringLiteral("url"), AttributeType::string, false, [] { return QVariant(QString()); }},
        },
        [](platform::store::BackingData data) -> platform::store::PersistentModel * {
            return new History(std::move(data));
        }};
    return entity;
}

void History::setUuid(const QString &value)
{
    setValue(UuidField, value);
    emit uuidChanged();
}

void History::setDate(const QDateTime &value)
{
    setValue(DateField, value);
    emit dateChanged();
}

void History::setUrl(const QString &value)
{
    setValue(UrlField, value);
    emit urlChanged();
}

} // namespace SchemaV2_2_1

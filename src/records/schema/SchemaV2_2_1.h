#pragma once

#include "platform/store/PersistentModel.h"
#include "platform/store/Schema.h"
#include "platform/text/WellFormedText.h"

#include <QDateTime>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The current layout of the records. Every other part of the program works on these two types.
namespace records::SchemaV2_2_1 {

// The version and its record types, Favorite first.
platform::store::Schema schema();

// A code the user promoted: kept in the user's own order (larger orderIndex first), with an optional title.
class Favorite : public platform::store::PersistentModel {
    Q_OBJECT
    // Named in QML while this is the current layout (Records.h).
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(double orderIndex READ orderIndex WRITE setOrderIndex NOTIFY orderIndexChanged)
    // Undefined in QML when the user gave no title.
    Q_PROPERTY(QVariant title READ titleValue WRITE setTitleValue NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    enum Field { UuidField, OrderIndexField, TitleField, UrlField };

    Favorite(const QString &uuid, double orderIndex, const std::optional<QString> &title, const QString &url);
    explicit Favorite(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    QString uuid() const { return value(UuidField).toString(); }
    void setUuid(const QString &value) { setField(UuidField, value, &Favorite::uuidChanged); }
    double orderIndex() const { return value(OrderIndexField).toDouble(); }
    void setOrderIndex(double value) { setField(OrderIndexField, value, &Favorite::orderIndexChanged); }
    std::optional<QString> title() const { return optionalValue<QString>(TitleField); }
    void setTitle(const std::optional<QString> &value) { setField(TitleField, value, &Favorite::titleChanged); }
    QVariant titleValue() const { return value(TitleField); }
    void setTitleValue(const QVariant &value) { setTitle(optionalFrom<QString>(value)); }
    QString url() const { return value(UrlField).toString(); }
    void setUrl(const QString &value) { setField(UrlField, value, &Favorite::urlChanged); }

signals:
    void uuidChanged();
    void orderIndexChanged();
    void titleChanged();
    void urlChanged();
};

// A code the user met recently.
class History : public platform::store::PersistentModel {
    Q_OBJECT
    // Named in QML while this is the current layout (Records.h).
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    enum Field { UuidField, DateField, UrlField };

    History(const QString &uuid, const QDateTime &date, const QString &url);
    explicit History(platform::store::BackingData data) : PersistentModel(std::move(data)) {}
    static const platform::store::EntityDescription &schemaMetadata();

    platform::store::PersistentIdentifier id() const { return persistentModelID(); }

    QString uuid() const { return value(UuidField).toString(); }
    void setUuid(const QString &value) { setField(UuidField, value, &History::uuidChanged); }
    QDateTime date() const { return value(DateField).toDateTime(); }
    void setDate(const QDateTime &value) { setField(DateField, value, &History::dateChanged); }
    QString url() const { return value(UrlField).toString(); }
    // Half of a pair alone would be stored as "?" and then differ from the text compared with the history.
    void setUrl(const QString &value) { setField(UrlField, platform::wellFormed(value), &History::urlChanged); }

signals:
    void uuidChanged();
    void dateChanged();
    void urlChanged();
};

} // namespace records::SchemaV2_2_1

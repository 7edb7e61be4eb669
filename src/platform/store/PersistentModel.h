#pragma once

#include "Schema.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::store {

class ModelContext;

// Names one stored record across the process: the store, the entity and the row. A record not saved yet has a
// temporary identifier that becomes a permanent one at its first save.
struct PersistentIdentifier {
    QString storeIdentifier;
    QString entityName;
    qint64 primaryKey = 0;      // the row, once stored
    qint64 temporaryNumber = 0; // before the first save

    bool isTemporary() const { return primaryKey <= 0; }
    QString uriRepresentation() const;
    bool operator==(const PersistentIdentifier &) const = default;
};

size_t qHash(const PersistentIdentifier &identifier, size_t seed = 0);

// The values of one record, in the entity's field order, and the row they belong to once stored.
struct BackingData {
    const EntityDescription *entity = nullptr;
    std::vector<QVariant> values;
    qint64 primaryKey = 0;
    QString storeIdentifier;

    // A new record's data: every field holds its declared default (or no value).
    static BackingData withDefaults(const EntityDescription &entity);
};

// The base of every record type. Field values live in the backing data, not in the object; every write tells the
// record's observers (the field's change signal), also when the value is equal, and tells the context that holds
// the record, so that its next save stores the change.
class PersistentModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString persistentModelID READ persistentModelIDText NOTIFY persistentModelIDChanged)
    Q_PROPERTY(bool isDeleted READ isDeleted NOTIFY isDeletedChanged)

public:
    ~PersistentModel() override;

    const EntityDescription &entity() const { return *m_data.entity; }
    PersistentIdentifier persistentModelID() const;
    QString persistentModelIDText() const { return persistentModelID().uriRepresentation(); }
    // The context that made or fetched the record; none before it is inserted.
    ModelContext *modelContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }

    // The raw value of a field, by its name (tests and generic code).
    QVariant valueForKey(const QString &name) const;

    // Keeps the record readable after its deletion is saved or its row leaves the store; the context frees such a
    // record once nothing holds it: no hold, no observer of its signals, no other parent.
    void retain() { ++m_holds; }
    void release();
    bool isHeld() const;

signals:
    void isDeletedChanged();
    // At the first save the temporary identifier becomes a permanent one.
    void persistentModelIDChanged();

protected:
    // A new record with the declared defaults.
    explicit PersistentModel(const EntityDescription &entity);
    // A record made from stored data: adopts it and sets nothing.
    explicit PersistentModel(BackingData data);

    const QVariant &value(int index) const { return m_data.values[size_t(index)]; }
    // Stores the value and tells the context; the subclass then emits the field's signal.
    void setValue(int index, const QVariant &value);

    // An observer that goes may have been the last thing holding a record that left the store.
    void disconnectNotify(const QMetaMethod &signal) override;

    template <typename T>
    std::optional<T> optionalValue(int index) const
    {
        const QVariant &stored = value(index);
        if (!stored.isValid())
            return std::nullopt;
        return stored.value<T>();
    }
    static QVariant fromOptional(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }
    // Stores a field's value (no value for an empty optional) and emits the field's change signal.
    template <typename Record, typename T>
    void setField(int index, const T &value, void (Record::*changed)())
    {
        setValue(index, QVariant::fromValue(value));
        emit(static_cast<Record *>(this)->*changed)();
    }
    template <typename Record, typename T>
    void setField(int index, const std::optional<T> &value, void (Record::*changed)())
    {
        setValue(index, value ? QVariant::fromValue(*value) : QVariant());
        emit(static_cast<Record *>(this)->*changed)();
    }
    // An optional field as QML writes it: undefined and null are no value.
    template <typename T>
    static std::optional<T> optionalFrom(const QVariant &value)
    {
        return value.isValid() && !value.isNull() ? std::optional<T>(value.value<T>()) : std::nullopt;
    }

private:
    friend class ModelContext;
    BackingData m_data;
    ModelContext *m_context = nullptr;
    bool m_deleted = false;
    bool m_retired = false; // no longer in the store: freed when nothing holds it
    int m_holds = 0;
    qint64 m_temporaryNumber = 0;
};

// A record type's description: its name, its field table and the initialiser that makes a Record from stored data.
template <typename Record>
EntityDescription entityOf(QString name, std::vector<Attribute> attributes)
{
    return {std::move(name), std::move(attributes),
            [](BackingData data) -> PersistentModel * { return new Record(std::move(data)); }};
}

// A schema version over the given record types, in that order.
template <typename... Records>
Schema schemaOf(Version version)
{
    return {version, {&Records::schemaMetadata()...}};
}

} // namespace platform::store

Q_DECLARE_METATYPE(platform::store::PersistentIdentifier)

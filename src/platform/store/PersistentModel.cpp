/*
 * Gives records their identity, default field data, holds and change reporting. Each record takes
 * a temporary number from one process-wide counter, and its identifier stops using it once the row
 * has a positive primary key. Holds, observers and a foreign parent decide whether a retired
 * record may be freed, and field writes reach the context only when the value actually differs.
 */
#include "PersistentModel.h"

#include "ModelContext.h"

#include <QMetaMethod>

#include <atomic>

namespace platform::store {
namespace {
// Atomic and shared by every record, so each construction draws a distinct number, starting at 1.
std::atomic<qint64> nextTemporaryNumber{1};
}

QString PersistentIdentifier::uriRepresentation() const
{
    if (isTemporary())
        return QStringLiteral("x-vellumo-store://temporary/%1/t%2").arg(entityName).arg(temporaryNumber);
    return QStringLiteral("x-vellumo-store://%1/%2/p%3").arg(storeIdentifier, entityName).arg(primaryKey);
}

size_t qHash(const PersistentIdentifier &identifier, size_t seed)
{
    return qHashMulti(seed, identifier.storeIdentifier, identifier.entityName, identifier.primaryKey,
                      identifier.temporaryNumber);
}

BackingData BackingData::withDefaults(const EntityDescription &entity)
{
    BackingData data;
    data.entity = &entity;
    data.values.reserve(entity.attributes.size());
    for (const Attribute &attribute : entity.attributes)
        data.values.push_back(attribute.hasDefault() ? attribute.defaultValue() : QVariant());
    return data;
}

PersistentModel::PersistentModel(const EntityDescription &entity)
    : PersistentModel(BackingData::withDefaults(entity))
{
}

PersistentModel::PersistentModel(BackingData data)
    : m_data(std::move(data))
    , m_temporaryNumber(nextTemporaryNumber++)
{
    // Pads or trims the given values to the entity's field count, so value(index) stays in range
    // for every declared field.
    m_data.values.resize(m_data.entity->attributes.size());
}

PersistentModel::~PersistentModel() = default;

PersistentIdentifier PersistentModel::persistentModelID() const
{
    // Once stored, the temporary number is zeroed, so equality and hashing rest on the store,
    // entity and row alone.
    return {m_data.storeIdentifier, m_data.entity->name, m_data.primaryKey,
            m_data.primaryKey > 0 ? 0 : m_temporaryNumber};
}

QVariant PersistentModel::valueForKey(const QString &name) const
{
    const int index = m_data.entity->indexOf(name);
    return index < 0 ? QVariant() : value(index);
}

void PersistentModel::release()
{
    // A release without a matching retain does nothing; the context is asked to free the record
    // only when the last hold on a retired record goes.
    if (m_holds > 0 && --m_holds == 0 && m_retired && m_context)
        m_context->scheduleRelease();
}

void PersistentModel::disconnectNotify(const QMetaMethod &)
{
    if (m_retired && m_context)
        m_context->scheduleRelease();
}

bool PersistentModel::isHeld() const
{
    // A parent other than the context also counts as a holder.
    if (m_holds > 0 || parent() != m_context)
        return true;
    // A view bound to the record observes its change signals.
    const QMetaObject *meta = metaObject();
    // Starting at this class's offset skips QObject's own signals, such as destroyed.
    for (int i = staticMetaObject.methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && isSignalConnected(method))
            return true;
    }
    return false;
}

void PersistentModel::setValue(int index, const QVariant &newValue)
{
    QVariant &stored = m_data.values[size_t(index)];
    // Validity is compared separately, so a change between no value and any valid value always
    // counts as a difference.
    const bool differs = stored.isValid() != newValue.isValid() || stored != newValue;
    stored = newValue;
    if (m_context && differs)
        m_context->modelDidChange(this);
}

} // namespace platform::store

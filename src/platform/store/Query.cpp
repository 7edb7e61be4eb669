/*
 * Keeps a list model of every record of one entity in a context and fetches it again when the
 * context reports changes or any save notification arrives. Both triggers go through
 * scheduleRefresh, which queues at most one refresh on the main queue. refresh fetches, and apply
 * turns the difference into row removals, moves and inserts. Rows are retained when inserted and
 * released when removed or when the query is destroyed. A shared Link lets queued work find the
 * query, and the destructor clears it so that late callbacks do nothing.
 */
#include "Query.h"

#include "StoreError.h"

#include "platform/runtime/MainQueue.h"

namespace platform::store {

Query::Query(ModelContext *context, const EntityDescription &entity, SortDescriptors sortBy, QObject *parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_entity(&entity)
    , m_sortBy(std::move(sortBy))
    , m_link(std::make_shared<Link>(Link{this}))
{
    if (m_context) {
        connect(m_context, &ModelContext::objectsDidChange, this, &Query::scheduleRefresh);
        // The records go with their context; the list must not outlive them.
        connect(m_context, &QObject::destroyed, this, [this] {
            // The records went with their context: nothing to let go of.
            if (m_results.isEmpty())
                return;
            beginResetModel();
            m_results.clear();
            endResetModel();
            emit countChanged();
            emit resultsChanged();
        });
    }
    // Saves may come from contexts on other threads; the refresh always runs on the main queue.
    std::shared_ptr<Link> link = m_link;
    // The lambda captures only the shared Link, never this, so a notification that arrives after
    // destruction finds link->query null.
    m_saves = ObserverRegistration(QString::fromLatin1(didSaveObjectIDsNotification), [link](const Notification &) {
        MainQueue::async([link] {
            if (link->query)
                link->query->scheduleRefresh();
        });
    });
    refresh();
}

Query::~Query()
{
    // Refreshes still waiting on the main queue see null here and skip the query.
    m_link->query = nullptr;
    if (m_context)
        for (PersistentModel *model : std::as_const(m_results))
            model->release();
}

void Query::scheduleRefresh()
{
    // Several changes in one turn, such as three objectsDidChange signals, queue a single refresh.
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    std::shared_ptr<Link> link = m_link;
    MainQueue::async([link] {
        if (link->query) {
            // Cleared before refreshing, so a change raised during the fetch queues another pass.
            link->query->m_refreshScheduled = false;
            link->query->refresh();
        }
    });
}

void Query::refresh()
{
    if (!m_context)
        return;
    runOrPrint([this] { apply(m_context->fetch(*m_entity, m_sortBy)); });
}

void Query::apply(const QList<PersistentModel *> &fresh)
{
    const int oldCount = count();
    const bool same = fresh == m_results;
    if (!same) {
        const QSet<PersistentModel *> keep(fresh.begin(), fresh.end());
        // Walking backwards keeps the indexes of rows not yet visited valid while rows are taken
        // out.
        for (int row = int(m_results.size()) - 1; row >= 0; --row) {
            if (!keep.contains(m_results[row])) {
                beginRemoveRows({}, row, row);
                PersistentModel *gone = m_results.takeAt(row);
                endRemoveRows();
                gone->release();
            }
        }
        // After the removals, every remaining row is also in fresh. Example: old [A,B,C] and fresh
        // [C,A,D]: B goes, leaving [A,C]; at row 0, C moves up from row 1; row 1 already matches;
        // at row 2, D is inserted.
        for (int row = 0; row < fresh.size(); ++row) {
            if (row < m_results.size() && m_results[row] == fresh[row])
                continue;
            // The search starts at row because the rows before it already match fresh, so any hit
            // lies below and the move is always upwards.
            const qsizetype from = m_results.indexOf(fresh[row], row);
            if (from >= 0) {
                beginMoveRows({}, int(from), int(from), {}, row);
                m_results.move(from, row);
                endMoveRows();
            } else {
                beginInsertRows({}, row, row);
                fresh[row]->retain(); // a row the list shows stays readable while it shows it
                m_results.insert(row, fresh[row]);
                endInsertRows();
            }
        }
    }
    // Field values may have changed in place.
    if (!m_results.isEmpty())
        emit dataChanged(index(0), index(int(m_results.size()) - 1));
    if (count() != oldCount)
        emit countChanged();
    if (!same)
        emit resultsChanged();
}

QObject *Query::get(int row) const
{
    return row >= 0 && row < m_results.size() ? m_results[row] : nullptr;
}

int Query::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant Query::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    PersistentModel *model = m_results[index.row()];
    if (role == RecordRole)
        return QVariant::fromValue<QObject *>(model);
    // Field roles follow FirstFieldRole in attribute order, so FirstFieldRole + 2 reads the third
    // attribute, as in roleNames.
    const int field = role - FirstFieldRole;
    if (field < 0 || field >= int(m_entity->attributes.size()))
        return {};
    const QByteArray name = m_entity->attributes[size_t(field)].name.toUtf8();
    const QVariant property = model->property(name.constData());
    // A field with no matching Qt property falls back to the record's key-value lookup.
    return property.isValid() ? property : model->valueForKey(QString::fromUtf8(name));
}

QHash<int, QByteArray> Query::roleNames() const
{
    QHash<int, QByteArray> roles{{RecordRole, "record"}};
    for (size_t i = 0; i < m_entity->attributes.size(); ++i)
        roles.insert(FirstFieldRole + int(i), m_entity->attributes[i].name.toUtf8());
    return roles;
}

} // namespace platform::store

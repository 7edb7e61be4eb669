#pragma once

#include "ModelContext.h"
#include "SortDescriptor.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

namespace platform::store {

// A live list of all records of one type in a context, optionally sorted, for the screens. It fetches at once, and
// again on the next main-queue turn after its context changes or any context of the process saves. Lives on the
// main thread. Rows move, arrive and leave one by one, so views keep their state.
class Query : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1, FirstFieldRole };

    Query(ModelContext *context, const EntityDescription &entity, SortDescriptors sortBy = {},
          QObject *parent = nullptr);
    ~Query() override;

    template <typename T>
    static Query *make(ModelContext *context, SortDescriptors sortBy = {}, QObject *parent = nullptr)
    {
        return new Query(context, T::schemaMetadata(), std::move(sortBy), parent);
    }

    const QList<PersistentModel *> &results() const { return m_results; }
    template <typename T>
    QList<T *> resultsAs() const
    {
        QList<T *> records;
        records.reserve(m_results.size());
        for (PersistentModel *model : m_results)
            records.append(static_cast<T *>(model));
        return records;
    }
    int count() const { return int(m_results.size()); }
    Q_INVOKABLE QObject *get(int row) const;
    ModelContext *context() const { return m_context; }

    // Fetches again now.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void resultsChanged();

private:
    struct Link {
        Query *query = nullptr;
    };
    void scheduleRefresh();
    void apply(const QList<PersistentModel *> &fresh);

    QPointer<ModelContext> m_context;
    const EntityDescription *m_entity;
    SortDescriptors m_sortBy;
    QList<PersistentModel *> m_results;
    bool m_refreshScheduled = false;
    std::shared_ptr<Link> m_link;
    ObserverRegistration m_saves;
};

} // namespace platform::store

/*
 * Holds the history rules. The static addHistory removes entries with the new text, inserts the
 * entry and cuts to historyCap, all in one transaction. The member addHistory hands the entry to a
 * HistoryAdd on the main context, which tries it and retries while the store is busy.
 * cleanUpHistory runs three passes on the main context (duplicates, the cap, favourite texts) and
 * saves once at the end, only if anything went.
 */
#include "DataModel.h"

#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"

#include <QHash>
#include <QSet>

namespace records {

using platform::store::ModelContext;
using platform::store::runOrPrint;

HistoryAdd *DataModel::addHistory(History *history, QObject *owner, HistoryAdd::Done done)
{
    return new HistoryAdd(*m_modelContainer->mainContext(), history, std::move(done), owner);
}

void DataModel::addHistory(ModelContext &context, History *history, const platform::store::SortDescriptors &order)
{
    // One write transaction from the first read to the save: another program adding at the same time waits, so the
    // rules hold after every commit.
    context.transaction([&] {
        // Texts are compared exactly, so one differing only in case or spacing stays.
        QList<History *> entries = context.fetch<History>(order);
        const QString url = history->url();
        for (History *entry : entries)
            if (entry->url() == url)
                context.deleteModel(entry);
        // Inserted only after the matches go, so it is the one entry holding its text.
        context.insert(history);

        // Fetched again so the new entry counts in the cut: where the order puts it past index 19,
        // it is deleted itself.
        entries = context.fetch<History>(order);
        for (qsizetype i = historyCap; i < entries.size(); ++i)
            context.deleteModel(entries[i]);
    });
}

void DataModel::cleanUpHistory()
{
    ModelContext &context = *m_modelContainer->mainContext();
    bool deletedSomething = false;
    auto saveIfDeleted = [&] {
        if (!deletedSomething)
            return;
        runOrPrint([&] { context.save(); });
    };

    QList<History *> list;
    // A failed first fetch leaves before anything is deleted or saved.
    if (!runOrPrint([&] { list = context.fetch<History>(); }))
        return;

    // For a text held k times, the first k - 1 in fetch order go and the last stays.
    QHash<QString, int> totals;
    for (History *entry : list)
        ++totals[entry->url()];
    QHash<QString, int> deletedCounts;
    for (History *entry : list) {
        const QString url = entry->url();
        const int deleted = deletedCounts.value(url, 0);
        // For a text held 3 times, this holds while 0 and then 1 are deleted, so 2 go and the
        // third stays.
        if (deleted + 1 < totals.value(url)) {
            context.deleteModel(entry);
            deletedCounts[url] = deleted + 1;
            deletedSomething = true;
        }
    }

    // The cap and favourite passes share one try: a failure there skips the rest of the block, yet
    // duplicate deletions made above are still saved.
    runOrPrint([&] {
        const QList<History *> entries = context.fetch<History>();
        for (qsizetype i = historyCap; i < entries.size(); ++i) {
            context.deleteModel(entries[i]);
            deletedSomething = true;
        }

        const QList<Favorite *> favorites = context.fetch<Favorite>();
        QSet<QString> favoriteURLs;
        for (Favorite *favorite : favorites)
            favoriteURLs.insert(favorite->url());
        for (History *entry : context.fetch<History>()) {
            if (favoriteURLs.contains(entry->url())) {
                context.deleteModel(entry);
                deletedSomething = true;
            }
        }
    });
    // The save is tried only once deletions were made; its error goes to the console.
    saveIfDeleted();
}

} // namespace records

#pragma once

#include "records/HistoryAdd.h"
#include "records/Records.h"

#include "platform/foundation/URL.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/SortDescriptor.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace platform::store {
class ModelContext;
}

namespace records {

// The one store of the system, in the app-group container that the programs share, with the history rules that
// every writer of the history relies on. Add-history and the clean-up work on the container's main context and
// are called on the main thread.
class DataModel {
public:
    static constexpr int historyCap = 20;
    // The longest text (UTF-16 units) the programs take in as a code, from any source: far more than a QR code holds,
    // and little enough that the window stays live with it.
    static constexpr qsizetype maximumTextLength = 1024 * 1024;
    static const QString storeFileName;  // "Tessaly.sqlite"
    static const QString crashCountKey;  // "data.migrationCrashCount", in the program's standard defaults
    static const QString csvFileName;    // "exported_data.csv", in the user's runtime folder

    // The instance of the process, made on first use from any thread; it goes with the application object, writing
    // what is still pending.
    static DataModel &shared();
    // Tests give each sandbox its own store: the replacement, or with none a fresh one at the next shared().
    static void resetShared(std::shared_ptr<DataModel> replacement = nullptr);

    // Opens the store in the app-group container; stops the process when there is none or the store cannot be
    // opened.
    DataModel();
    // Over a container of the caller's (tests, tools).
    explicit DataModel(std::shared_ptr<platform::store::ModelContainer> container);
    ~DataModel();

    platform::store::ModelContainer &modelContainer() const { return *m_modelContainer; }
    // A second container of the same schema and plan, in memory; made on first use.
    platform::store::ModelContainer &inMemoryContainer();

    // The history rules of every writer of the history, on the container's main context in the store's order,
    // never waiting there for another program's save (HistoryAdd). The add, for as long as it is pending.
    HistoryAdd *addHistory(History *history, QObject *owner = nullptr, HistoryAdd::Done done = {});
    // The history rules of every writer of the history (the window, the intents, the extension), on the context
    // given: removes the entries holding the new entry's text, inserts it, keeps the first 20 in the order given
    // (the store's own when none) and saves, all in one write transaction that reads the rows as they are, so other
    // programs adding at the same time cannot break the rules. Throws StoreError; the context is then as before.
    static void addHistory(platform::store::ModelContext &context, History *history,
                           const platform::store::SortDescriptors &order = {});
    // Drops duplicate texts (the last in fetch order stays), cuts to 20, drops favourite texts; saves only when
    // something was deleted. Errors go to the console.
    void cleanUpHistory();
    // Every favourite and history entry as CSV in the user's runtime folder (readable by the user alone); none on
    // failure (written to the console).
    std::optional<platform::URL> makeCSVFile();

    // The store's schema: the current record types, without a version of their own.
    static platform::store::Schema schema();
    static platform::store::ModelConfiguration configuration(const QString &storePath);
    // "Tessaly-MigrationBackup-2025-03-07T09:41:05Z.sqlite"
    static QString backupFileName(const QDateTime &now);

    struct StoreOpening {
        std::shared_ptr<platform::store::ModelContainer> container; // none when the opening failed
        QString failure;                                            // the error's description
    };
    // Opening the store in a folder, with the crash counter and the backup-and-reset of a store that failed to open
    // twice in a row; everything but the stop. The reset moves the store's files to the backup name and happens only
    // while no other program has the store open; when no complete backup can be made, the store stays and the
    // opening fails. Only a store shown to be damaged counts as a failed opening; a busy store (waited for), a full
    // disk or any other trouble of the machine (file descriptors, permissions, I/O) fails the opening without counting.
    static StoreOpening openStore(const QString &folder);

private:
    std::shared_ptr<platform::store::ModelContainer> m_modelContainer;
    std::once_flag m_inMemoryOnce;
    std::unique_ptr<platform::store::ModelContainer> m_inMemoryContainer;
};

// The export file's bytes: "Title,URL", a line per favourite (title, URL), then a line per history entry
// (" ," and the URL). A field holding a comma, a quotation mark or a line break is quoted as CSV requires.
std::optional<QByteArray> csvText(const QList<Favorite *> &favorites, const QList<History *> &histories);

} // namespace records

#include "DataModel.h"

#include "records/DataMigrationPlan.h"

#include "platform/foundation/AppGroup.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/SharedService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace records {

using platform::store::ModelConfiguration;
using platform::store::ModelContainer;
using platform::store::StoreError;
using platform::store::StoreFiles;
using platform::store::StoreLock;

const QString DataModel::storeFileName = QStringLiteral("Tessaly.sqlite");
const QString DataModel::crashCountKey = QStringLiteral("data.migrationCrashCount");
const QString DataModel::csvFileName = QStringLiteral("exported_data.csv");

using SharedDataModel = platform::SharedService<DataModel, DataModel>;

DataModel &DataModel::shared()
{
    static std::once_flag settleAtExit;
    std::call_once(settleAtExit, [] {
        // The last try at pending saves comes as the application object goes, while everything a save needs is still
        // there; left to the exit handlers, it would read records and texts they had already freed.
        qAddPostRoutine([] { SharedDataModel::replace(nullptr); });
    });
    return *SharedDataModel::get();
}

void DataModel::resetShared(std::shared_ptr<DataModel> replacement)
{
    SharedDataModel::replace(std::move(replacement));
}

DataModel::DataModel()
{
    platform::FolderFailure failure;
    const std::optional<QString> folder =
        platform::appGroupContainer(QString::fromLatin1(platform::appGroupIdentifier), &failure);
    if (!folder)
        platform::stopWithoutContainer(failure);
    StoreOpening opening = openStore(*folder);
    if (!opening.container)
        platform::fatalError(QStringLiteral("Failed to create the model container: ") + opening.failure);
    m_modelContainer = std::move(opening.container);
}

DataModel::DataModel(std::shared_ptr<ModelContainer> container)
    : m_modelContainer(std::move(container))
{
}

DataModel::~DataModel() = default;

platform::store::Schema DataModel::schema()
{
    // No version of its own: the plan recognises the layout as 2.2.1.
    return {platform::store::Version{}, {&Favorite::schemaMetadata(), &History::schemaMetadata()}};
}

ModelConfiguration DataModel::configuration(const QString &storePath)
{
    ModelConfiguration configuration;
    configuration.url = storePath;
    configuration.allowsSave = true;
    configuration.cloudKitDatabase = ModelConfiguration::CloudKitDatabase::automatic;
    return configuration;
}

QString DataModel::backupFileName(const QDateTime &now)
{
    return QStringLiteral("Tessaly-MigrationBackup-") + platform::iso8601Stamp(now) + QStringLiteral(".sqlite");
}

DataModel::StoreOpening DataModel::openStore(const QString &folder)
{
    const QString storePath = QDir(folder).filePath(storeFileName);
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const qint64 count = defaults.integer(crashCountKey);
    StoreOpening opening;

    try {
        if (count >= 2) {
            // Only while no other program of ours has the store open; otherwise a later opening resets it.
            if (auto exclusive = StoreLock::exclusiveIfFree(storePath)) {
                const QString backupPath = QDir(folder).filePath(backupFileName(platform::WallClock::now()));
                if (const std::optional<QString> failure = StoreFiles::moveAside(storePath, backupPath)) {
                    // No complete backup: the store stays as it was and this opening fails.
                    defaults.set(count + 1, crashCountKey);
                    opening.failure = QStringLiteral("The store could not be backed up: ") + *failure;
                    return opening;
                }
                defaults.set(qint64(0), crashCountKey);
            }
        }
        opening.container = std::make_shared<ModelContainer>(schema(), DataMigrationPlan::plan(),
                                                              configuration(storePath));
    } catch (const StoreError &error) {
        // Only a store shown to be damaged counts. Another program's save that outlasted the wait, a full disk, no
        // file descriptor left, a folder left read-only say nothing about the store: reported, not counted, or two
        // such passing failures would cost the user an intact store.
        if (!error.isPassing())
            defaults.set(count + 1, crashCountKey);
        opening.failure = error.description();
        return opening;
    }
    // Only failures in a row count: a good opening clears the count.
    if (defaults.integer(crashCountKey) != 0)
        defaults.set(qint64(0), crashCountKey);
    return opening;
}

ModelContainer &DataModel::inMemoryContainer()
{
    std::call_once(m_inMemoryOnce, [this] {
        ModelConfiguration configuration;
        configuration.isStoredInMemoryOnly = true;
        try {
            m_inMemoryContainer = std::make_unique<ModelContainer>(schema(), DataMigrationPlan::plan(), configuration);
        } catch (const StoreError &error) {
            platform::fatalError(QStringLiteral("Failed to create the model container: ") + error.description());
        }
    });
    return *m_inMemoryContainer;
}

} // namespace records

// Store benchmarks: carrying a large 1.0.0 store forward, adding to a full history, one clean-up pass.
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"
#include "records/schema/SchemaV1.h"

#include "platform/foundation/Identifiers.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace records;

using platform::store::ModelContainer;
using platform::store::ModelContext;

namespace {

// A single temporary folder for the whole run, made on the first call; every store the benchmarks
// write lives inside it and is removed with it when the program ends.
QTemporaryDir &workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

void removeStore(const QString &path)
{
    // Removes the store file together with its "-wal" and "-shm" companions, so a store reopened
    // at the same path starts with nothing left over from an earlier run; files that do not exist
    // are skipped.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + suffix);
}

// A 1.0.0 store with 10,000 favourites and 10,000 history entries, written once.
QString largeV1Store()
{
    // The static initialiser builds the template only once per run; the migration benchmark copies
    // the file and never opens this one, so the template itself stays at 1.0.0.
    static const QString path = [] {
        const QString file = workFolder().filePath("v1-template.sqlite");
        // The template is written with the 1.0.0 schema and no migration plan, as a store of that
        // version would have been.
        ModelContainer writer(SchemaV1::schema(), std::nullopt, DataModel::configuration(file));
        ModelContext context(writer);
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
        // The dates are one second apart from the start; every tenth favourite (i = 0, 10, 20, …)
        // gets a title of two spaces, so 1,000 of the 10,000 have a blank title.
        for (int i = 0; i < 10000; ++i) {
            context.insert(SchemaV1::Favorite::schemaMetadata(),
                           {{"date", start.addSecs(i)},
                            {"title", i % 10 == 0 ? QString("  ") : QString("Favourite %1").arg(i)},
                            {"url", QString("https://example.com/favourite/%1").arg(i)}});
            context.insert(SchemaV1::History::schemaMetadata(),
                           {{"date", start.addSecs(i)}, {"url", QString("https://example.com/scan/%1").arg(i)}});
        }
        context.save();
        return file;
    }();
    return path;
}

std::shared_ptr<ModelContainer> freshStore(const QString &name)
{
    const QString path = workFolder().filePath(name);
    removeStore(path);
    // Autosave is turned off, so only explicit save() calls write to the file during a benchmark.
    auto container = std::make_shared<ModelContainer>(DataModel::schema(), DataMigrationPlan::plan(),
                                                      DataModel::configuration(path));
    container->mainContext()->setAutosaveEnabled(false);
    return container;
}

History *newHistory(const QString &url)
{
    return new History(platform::makeUUIDString(), platform::WallClock::now(), url);
}

void BM_OpenAndMigrateLarge1_0_0Store(benchmark::State &state)
{
    const QString source = largeV1Store();
    const QString path = workFolder().filePath("migrated.sqlite");
    // The copy happens while timing is paused, so each of the three timed iterations measures only
    // opening a fresh 1.0.0 copy with the current schema and migration plan. Reading
    // storeVersion() keeps the open from being optimised away.
    for (auto _ : state) {
        state.PauseTiming();
        removeStore(path);
        QFile::copy(source, path);
        state.ResumeTiming();
        ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(), DataModel::configuration(path));
        benchmark::DoNotOptimize(container.storeVersion());
    }
}
BENCHMARK(BM_OpenAndMigrateLarge1_0_0Store)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddHistoryToAFullHistory(benchmark::State &state)
{
    DataModel model(freshStore("add-history.sqlite"));
    // The history is filled with historyCap entries before timing starts, so every timed
    // addHistory() call is made against a history of that size.
    for (int i = 0; i < DataModel::historyCap; ++i)
        model.addHistory(newHistory(QString("https://example.com/%1").arg(i)));
    int n = 0;
    // n keeps counting up, so each added URL differs from the ones filled in before and from every
    // other added URL.
    for (auto _ : state)
        model.addHistory(newHistory(QString("https://example.com/new/%1").arg(n++)));
}
BENCHMARK(BM_AddHistoryToAFullHistory)->Unit(benchmark::kMicrosecond);

// A pass over a full history and 100 favourites that finds nothing to delete (the usual case after a save).
void BM_CleanUpHistoryFindingNothing(benchmark::State &state)
{
    DataModel model(freshStore("clean-up.sqlite"));
    ModelContext &main = *model.modelContainer().mainContext();
    for (int i = 0; i < 100; ++i)
        main.insert(new Favorite(platform::makeUUIDString(), i, std::nullopt, QString("https://example.com/f/%1").arg(i)));
    main.save();
    for (int i = 0; i < DataModel::historyCap; ++i)
        model.addHistory(newHistory(QString("https://example.com/%1").arg(i)));
    for (auto _ : state)
        model.cleanUpHistory();
}
BENCHMARK(BM_CleanUpHistoryFindingNothing)->Unit(benchmark::kMicrosecond);

// A pass that deletes: 25 entries with duplicates and favourite texts, cut back to 18.
void BM_CleanUpHistoryDeleting(benchmark::State &state)
{
    DataModel model(freshStore("clean-up-deleting.sqlite"));
    ModelContext &main = *model.modelContainer().mainContext();
    // This one favourite's URL is the same as history entry 3's URL.
    main.insert(new Favorite(platform::makeUUIDString(), 1, std::nullopt, "https://example.com/3"));
    main.save();
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed reset: every entry left by the previous pass is deleted, then 25 are inserted
        // with i % 23, so entries 0 and 1 appear twice (i = 23 and 24) and entry 3 matches the
        // favourite.
        for (History *entry : main.fetch<History>())
            main.deleteModel(entry);
        for (int i = 0; i < 25; ++i)
            main.insert(newHistory(QString("https://example.com/%1").arg(i % 23)));
        main.save();
        state.ResumeTiming();
        // Only this pass is timed.
        model.cleanUpHistory();
    }
}
BENCHMARK(BM_CleanUpHistoryDeleting)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object is needed by the Qt classes the stores use.
    QCoreApplication application(argc, argv);
    // Work the main context queues (its autosave) runs only when asked; nothing here waits for it.
    auto clock = platform::ManualClock::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The clock is uninstalled only after every benchmark has run and shut down.
    clock->uninstall();
    return 0;
}

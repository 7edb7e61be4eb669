/*
 * Sets up a gtest fixture for the favourites screen. The constructor creates the sandbox's app
 * group folder, installs a fresh DataModel on a SQLite file inside it as the shared model, and
 * swaps in recorders for analytics and opened links, keeping the ones they replace. Tests insert
 * records into the main context, call makeView to build the screen over two queries parented to
 * owner, and then compare what the query lists with what the context fetches. The destructor drops
 * the view first, then restores the previous services and the shared model.
 */
#pragma once

#include "support/TestEnvironment.h"

#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"
#include "screens/favorites/FavoriteListView.h"

#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/services/URLOpener.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/ModelContext.h"
#include "platform/store/Query.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace records;

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace favorites_tests {

// A sandboxed store as DataModel.shared, recorders for analytics and opened links, and the favourites section as
// the main screen makes it.
class FavoritesFixture : public ::testing::Test {
protected:
    // With the default ManualClock, the sandbox's main queue runs only when the test turns it or
    // advances its clock.
    explicit FavoritesFixture(testing_support::MainQueueRuns runs = testing_support::MainQueueRuns::ManualClock)
        : sandbox(runs)
    {
        // The folder must exist before the store file inside it is opened.
        QDir().mkpath(sandbox.appGroup());
        // Replacing the shared model gives each test an empty store of its own in its own sandbox.
        DataModel::resetShared(std::make_shared<DataModel>(std::make_shared<platform::store::ModelContainer>(
            DataModel::schema(), DataMigrationPlan::plan(),
            DataModel::configuration(sandbox.appGroup() + QStringLiteral("/Tessaly.sqlite")))));
        // setClient and setShared return what they replace, so the destructor can put it back.
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
    }

    ~FavoritesFixture() override
    {
        // The view goes first, so it is destroyed while the model and recorders it was made with
        // are still installed.
        view.reset();
        platform::URLOpener::setShared(previousOpener);
        platform::Analytics::setClient(previousAnalytics);
        DataModel::resetShared();
    }

    platform::store::ModelContext &context() { return *DataModel::shared().modelContainer().mainContext(); }

    // The record is only inserted into the main context, not saved; a later turn lets the
    // automatic save write it.
    Favorite *addFavorite(const QString &url, double orderIndex, std::optional<QString> title = std::nullopt)
    {
        auto *favorite = new Favorite(platform::makeUUIDString(), orderIndex, std::move(title), url);
        context().insert(favorite);
        return favorite;
    }
    History *addHistory(const QString &url)
    {
        auto *history = new History(platform::makeUUIDString(), platform::WallClock::now(), url);
        context().insert(history);
        return history;
    }
    // Favourites "f0" (listed first) to "f<count-1>".
    void addFavorites(int count)
    {
        // Favourite i gets orderIndex 100 - i, so f0 has 100 and f1 has 99; a higher index lists
        // first, which makes f0 the top row.
        for (int i = 0; i < count; ++i)
            addFavorite(QStringLiteral("f%1").arg(i), 100 - i);
    }

    screens::FavoriteListView &makeView()
    {
        // Both queries are parented to owner, and the view reads them by pointer. listedUrls needs
        // makeView to have run, because favoritesQuery starts out null.
        favoritesQuery = screens::FavoriteListView::makeFavoritesQuery(&context(), &owner);
        historiesQuery = screens::FavoriteListView::makeHistoriesQuery(&context(), &owner);
        view = std::make_unique<screens::FavoriteListView>(
            &context(), favoritesQuery, historiesQuery, scrollDisabled, [this] { ++settingsShown; }, &environment);
        return *view;
    }

    // Lets the queries follow the context and the automatic save happen.
    void turn() { sandbox.turn(); }

    // Reads what the screen's query currently shows, which can lag the context until turn runs.
    QStringList listedUrls() const
    {
        QStringList urls;
        for (const Favorite *favorite : favoritesQuery->resultsAs<Favorite>())
            urls << favorite->url();
        return urls;
    }
    // Fetches straight from the context, sorted by orderIndex descending to match the listed
    // order.
    QStringList storedUrls()
    {
        QStringList urls;
        for (const Favorite *favorite : context().fetch<Favorite>({{QStringLiteral("orderIndex"),
                                                                    platform::store::SortOrder::reverse}}))
            urls << favorite->url();
        return urls;
    }
    QStringList historyUrls()
    {
        QStringList urls;
        for (const History *history : context().fetch<History>())
            urls << history->url();
        return urls;
    }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::AnalyticsRecorder> analytics = std::make_shared<platform::AnalyticsRecorder>();
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();
    platform::Environment environment;
    platform::Binding<bool> scrollDisabled = platform::Binding<bool>::stored(false);
    int settingsShown = 0;
    // Parent for the queries and for cells the tests make, so they are freed with the fixture.
    QObject owner;
    platform::store::Query *favoritesQuery = nullptr;
    platform::store::Query *historiesQuery = nullptr;
    std::unique_ptr<screens::FavoriteListView> view;

private:
    // Kept private so tests cannot overwrite what the destructor restores.
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
};

} // namespace favorites_tests

/*
 * Sets up a gtest fixture for the history list. The constructor creates a sandboxed store as the
 * shared DataModel and a settings file in the sandbox. It also installs a scripted authenticator
 * and recorders for analytics and opened links, keeping the replaced ones, and routes the
 * environment's review requests into reviewRequests. Tests seed records with storeHistory or
 * storeFavorite, each of which saves and turns. makeView builds the list over the fixture's
 * bindings, and saved() reads back through a new context. The destructor drops the view before
 * restoring the services in reverse order.
 */
#pragma once

#include "support/TestEnvironment.h"

#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/services/URLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/auth/LocalAuthentication.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/Query.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"
#include "records/settings/PublicSettings.h"
#include "screens/auth/AuthenticationManager.h"
#include "screens/history/HistoryListView.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace records;

namespace history_tests {

// A sandboxed store as DataModel.shared, a scripted authenticator, and recorders for analytics, opened links and
// review requests; the history list is made by the test.
class HistoryFixture : public ::testing::Test {
protected:
    // Members initialise in declaration order, so sandbox exists before settings' file path and
    // start are taken from it.
    explicit HistoryFixture(testing_support::MainQueueRuns runs = testing_support::MainQueueRuns::ManualClock)
        : sandbox(runs)
        , settings(std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/group-settings.plist")))
    {
        QDir().mkpath(sandbox.appGroup());
        DataModel::resetShared(std::make_shared<DataModel>(std::make_shared<platform::store::ModelContainer>(
            DataModel::schema(), DataMigrationPlan::plan(),
            DataModel::configuration(sandbox.appGroup() + QStringLiteral("/Tessaly.sqlite")))));
        // Each setter returns the service it replaces; the destructor puts them back in reverse
        // order.
        previousAuthenticator = platform::Authenticator::setShared(authenticator);
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
        // Each review request records how many favourites the standard defaults counted at that
        // moment.
        environment.setRequestReviewAction([this] { reviewRequests.push_back(favoritesMade()); });
    }

    ~HistoryFixture() override
    {
        // The view goes first, while the services it was made with are still installed.
        view.reset();
        platform::URLOpener::setShared(previousOpener);
        platform::Analytics::setClient(previousAnalytics);
        platform::Authenticator::setShared(previousAuthenticator);
        DataModel::resetShared();
    }

    screens::HistoryListView &makeView()
    {
        // The view shares newQRCode, the authentication manager, the environment and the settings
        // with the fixture.
        view = std::make_unique<screens::HistoryListView>(newQRCode, authentication, &environment, &settings);
        return *view;
    }

    platform::store::ModelContext &main() { return *DataModel::shared().modelContainer().mainContext(); }

    // An entry already in the store, the given minutes after the clock's start.
    History *storeHistory(const QString &url, int minutes = 0)
    {
        auto *history = new History(platform::makeUUIDString(), start.addSecs(minutes * 60), url);
        main().insert(history);
        main().save();
        sandbox.turn();
        return history;
    }

    Favorite *storeFavorite(const QString &url, std::optional<QString> title = std::nullopt)
    {
        // Every favourite stored here gets orderIndex 1.
        auto *favorite = new Favorite(platform::makeUUIDString(), 1, std::move(title), url);
        main().insert(favorite);
        main().save();
        sandbox.turn();
        return favorite;
    }

    // What a fresh reader of the store file sees.
    template <typename T>
    QList<T *> saved()
    {
        // A new context on each call reads from the container rather than from the main context's
        // live objects; the previous reader is dropped.
        reader = std::make_unique<platform::store::ModelContext>(DataModel::shared().modelContainer());
        return reader->fetch<T>();
    }

    QStringList savedHistoryTexts()
    {
        QStringList texts;
        for (History *history : saved<History>())
            texts << history->url();
        return texts;
    }

    QStringList listedTexts() const
    {
        QStringList texts;
        // Needs makeView first, because view is null until then.
        for (History *history : view->histories()->resultsAs<History>())
            texts << history->url();
        return texts;
    }

    qint64 favoritesMade() const
    {
        // Reads the standard defaults, not the sandboxed settings file.
        return platform::UserDefaults::standard().integer(screens::HistoryListView::reviewRequestedCountKey);
    }

    void turnLockOn()
    {
        settings.setLockHistory(true);
        // The turn lets observers of the setting react before the test goes on.
        sandbox.turn();
    }

    testing_support::Sandbox sandbox;
    // Taken once, so every storeHistory offset counts from the same moment.
    const QDateTime start = sandbox.now();
    PublicSettings settings;
    platform::Environment environment;
    std::shared_ptr<platform::ScriptedAuthenticator> authenticator = std::make_shared<platform::ScriptedAuthenticator>();
    std::shared_ptr<screens::AuthenticationManager> authentication = std::make_shared<screens::AuthenticationManager>();
    std::shared_ptr<platform::AnalyticsRecorder> analytics = std::make_shared<platform::AnalyticsRecorder>();
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();
    // Starts with no entry bound.
    platform::Binding<History *> newQRCode = platform::Binding<History *>::stored(nullptr);
    std::vector<qint64> reviewRequests; // the count before each request
    std::unique_ptr<screens::HistoryListView> view;
    std::unique_ptr<platform::store::ModelContext> reader;

private:
    std::shared_ptr<platform::Authenticator> previousAuthenticator;
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
};

} // namespace history_tests

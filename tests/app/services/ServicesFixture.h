/*
 * Gives each services test a fresh shared store in the sandbox's app group folder, a recorder as
 * the watch session's backend, a reset session manager and a zeroed widget reload count. The
 * destructor puts the earlier backend back and resets the shared objects in reverse order of
 * setup. Helpers insert favourites and history rows with fresh UUID strings into the main context,
 * where tests then call save().
 */
#pragma once

#include "app/watch/SessionManager.h"

#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include "platform/foundation/Identifiers.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/WatchSession.h"
#include "platform/services/WidgetCenter.h"
#include "platform/store/ModelContext.h"

#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace records;

// A sandboxed store as DataModel.shared, a recorder for the watch, a fresh session manager and widget counter.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
        : watch(std::make_shared<platform::WatchSessionRecorder>())
    {
        // The app group folder is made before the store file is configured inside it.
        QDir().mkpath(sandbox.appGroup());
        DataModel::resetShared(std::make_shared<DataModel>(std::make_shared<platform::store::ModelContainer>(
            DataModel::schema(), DataMigrationPlan::plan(),
            DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"))));
        platform::WCSession::defaultSession().resetForTesting();
        // setBackend returns the backend it replaced, which is kept so the destructor can
        // reinstall it.
        previousBackend = platform::WCSession::setBackend(watch);
        app::SessionManager::resetShared();
        platform::WidgetCenter::shared().resetCount();
    }
    ~ServicesTest() override
    {
        app::SessionManager::resetShared();
        platform::WCSession::setBackend(previousBackend);
        platform::WCSession::defaultSession().resetForTesting();
        DataModel::resetShared();
    }

    // The shared store's main context, which the helpers insert into and the tests save.
    platform::store::ModelContext &main() { return *DataModel::shared().modelContainer().mainContext(); }
    Favorite *addFavorite(const QString &url, double orderIndex, std::optional<QString> title = std::nullopt)
    {
        auto *favorite = new Favorite(platform::makeUUIDString(), orderIndex, title, url);
        main().insert(favorite);
        return favorite;
    }
    History *addHistory(const QString &url)
    {
        auto *history = new History(platform::makeUUIDString(), platform::WallClock::now(), url);
        main().insert(history);
        return history;
    }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::WatchSessionRecorder> watch;
    std::shared_ptr<platform::WCSession::Backend> previousBackend;
};

/*
 * The base of the records tests. Each test gets a sandboxed app group that holds the store path.
 * Its helpers open the store with the current schema and plan as the program does, write a store
 * in an older layout, run raw SQL on the file, and make new records stamped with WallClock::now().
 */
#pragma once

#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include "platform/foundation/Identifiers.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <ostream>

using namespace records;

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A sandboxed app group with the store file in it.
class RecordsTest : public ::testing::Test {
protected:
    // The store file is created inside the app group, so the folder must exist first.
    RecordsTest() { QDir().mkpath(sandbox.appGroup()); }

    QString storePath() const { return sandbox.appGroup() + QStringLiteral("/Tessaly.sqlite"); }

    // The store as the program opens it: current records, the migration plan.
    std::shared_ptr<platform::store::ModelContainer> openCurrent() const
    {
        // Shared ownership because DataModel and ModelContext both take this container.
        return std::make_shared<platform::store::ModelContainer>(DataModel::schema(), DataMigrationPlan::plan(),
                                                                 DataModel::configuration(storePath()));
    }

    // Writes a store of an older version with the store layer's writer of that version.
    template <typename Fill>
    void writeStore(const platform::store::Schema &version, Fill fill) const
    {
        // With no migration plan, the writer keeps the file at the given version. The assert
        // checks that an existing file did not open as another version.
        platform::store::ModelContainer writer(version, std::nullopt, DataModel::configuration(storePath()));
        ASSERT_EQ(writer.storeVersion(), version.version);
        platform::store::ModelContext context(writer);
        // All of fill's inserts go into this one context and are written by the single save below.
        fill(context);
        context.save();
    }

    // Goes straight to SQLite, past the store layer, for changes that layer does not make, such as
    // the trigger in MigrationTest.cpp.
    void executeRaw(const char *sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static History *newHistory(const QString &url)
    {
        return new History(platform::makeUUIDString(), platform::WallClock::now(), url);
    }
    static Favorite *newFavorite(const QString &url, std::optional<QString> title = std::nullopt)
    {
        // The order is the current time in seconds with its milliseconds as the fraction; for
        // example, 1500 ms gives 1.5.
        return new Favorite(platform::makeUUIDString(),
                            double(platform::WallClock::now().toMSecsSinceEpoch()) / 1000.0, title, url);
    }

    // The texts in the order the records were given, usually the store's fetched order.
    template <typename T>
    static QStringList urls(const QList<T *> &records)
    {
        QStringList result;
        for (const T *record : records)
            result << record->url();
        return result;
    }

    testing_support::Sandbox sandbox;
};

#pragma once

#include "TestRecords.h"

#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include "support/TestEnvironment.h"

#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

// A sandbox with a store file in it, and short ways to open it and read notes.
class StoreTest : public ::testing::Test {
protected:
    QString storePath() const { return sandbox.path() + QStringLiteral("/notes.sqlite"); }

    std::unique_ptr<platform::store::ModelContainer>
    open(platform::store::Schema schema = testrecords::currentSchema(),
         std::optional<platform::store::MigrationPlan> plan = std::nullopt)
    {
        platform::store::ModelConfiguration configuration;
        configuration.url = storePath();
        return std::make_unique<platform::store::ModelContainer>(std::move(schema), std::move(plan), configuration);
    }

    static QStringList texts(const QList<testrecords::Note *> &notes)
    {
        QStringList result;
        for (const testrecords::Note *note : notes)
            result << note->text();
        return result;
    }

    // Runs SQL on the store file behind the store's back (to plant faults).
    void executeRaw(const char *sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    testing_support::Sandbox sandbox;
};

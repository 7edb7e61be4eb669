#pragma once

#include "Schema.h"

#include <functional>
#include <vector>

namespace platform::store {

class ModelContext;

// One step from a schema version to the next. willMigrate runs on the records of the old version, then the tables
// change, then didMigrate runs on the records of the new version; all in one transaction. A step may throw
// StoreError, which rolls the stage back and fails the opening.
struct MigrationStage {
    using Step = std::function<void(ModelContext &)>;

    Schema fromVersion;
    Schema toVersion;
    Step willMigrate;
    Step didMigrate;

    static MigrationStage custom(Schema fromVersion, Schema toVersion, Step willMigrate, Step didMigrate)
    {
        return {std::move(fromVersion), std::move(toVersion), std::move(willMigrate), std::move(didMigrate)};
    }
};

// The schema versions a store may hold, oldest first, and the stages between them.
struct MigrationPlan {
    std::vector<Schema> schemas;
    std::vector<MigrationStage> stages;

    // A plan made from a type with static schemas() and stages().
    template <typename Plan>
    static MigrationPlan of()
    {
        return {Plan::schemas(), Plan::stages()};
    }
};

} // namespace platform::store

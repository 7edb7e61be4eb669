#pragma once

#include "platform/store/MigrationPlan.h"

namespace platform::store {
class ModelContext;
}

namespace records {

// Carries a store of any earlier layout forward to the current one, one version at a time. Each step saves once at
// its end and throws StoreError when a fetch or the save fails.
class DataMigrationPlan {
public:
    static std::vector<platform::store::Schema> schemas();
    static std::vector<platform::store::MigrationStage> stages();
    static platform::store::MigrationPlan plan() { return platform::store::MigrationPlan::of<DataMigrationPlan>(); }

    static const platform::store::MigrationStage &migrateV1toV2();
    static const platform::store::MigrationStage &migrateV2toV2_0_1();
    static const platform::store::MigrationStage &migrateV2_0_1toV2_1_0();
    static const platform::store::MigrationStage &migrateV2_1_0toV2_1_1();
    static const platform::store::MigrationStage &migrateV2_1_1toV2_2_0();
    static const platform::store::MigrationStage &migrateV2_2_0toV2_2_1();

    // 1.0.0 records without a text or a date are dropped.
    static void dropIncompleteV1Records(platform::store::ModelContext &context);
    // 2.0.0 favourite titles that hold only blanks become absent.
    static void clearBlankTitles(platform::store::ModelContext &context);
    // Every 2.0.0 record gets a new id, whatever it held.
    static void assignFreshIDs(platform::store::ModelContext &context);
    // 2.1.0 favourites take their order from their date; the history loses favourite texts and is cut to 20.
    static void seedOrderIndexAndPruneHistory(platform::store::ModelContext &context);
    // 2.2.0 records get the text of their id as uuid.
    static void copyIDsToUUIDStrings(platform::store::ModelContext &context);
};

} // namespace records

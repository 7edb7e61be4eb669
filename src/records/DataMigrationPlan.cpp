/*
 * Lists the store's layouts oldest first and one stage between each neighbouring pair, so stage i
 * leads from schema i to schema i+1. Each stage is built once, on first call, and kept for the
 * process. A stage's hook in third place works with the source layout's record types, the one in
 * fourth place with the target's; a null leaves that side without code of its own. Each hook
 * fetches, changes or deletes, then saves once.
 */
#include "DataMigrationPlan.h"

#include "records/schema/SchemaV1.h"
#include "records/schema/SchemaV2.h"
#include "records/schema/SchemaV2_0_1.h"
#include "records/schema/SchemaV2_1_0.h"
#include "records/schema/SchemaV2_1_1.h"
#include "records/schema/SchemaV2_2_0.h"
#include "records/schema/SchemaV2_2_1.h"

#include "platform/store/ModelContext.h"

#include <QSet>

namespace records {

using platform::store::MigrationStage;
using platform::store::ModelContext;

namespace {
// Equal to DataModel::historyCap but separate from it: changing that one leaves the 2.1.0 cut as
// it is.
constexpr int historyCap = 20;
}

// Seven layouts, from 1.0.0 up to the current 2.2.1.
std::vector<platform::store::Schema> DataMigrationPlan::schemas()
{
    return {SchemaV1::schema(),     SchemaV2::schema(),     SchemaV2_0_1::schema(), SchemaV2_1_0::schema(),
            SchemaV2_1_1::schema(), SchemaV2_2_0::schema(), SchemaV2_2_1::schema()};
}

// Six stages for seven layouts, in the same order as schemas().
std::vector<MigrationStage> DataMigrationPlan::stages()
{
    return {migrateV1toV2(),         migrateV2toV2_0_1(),     migrateV2_0_1toV2_1_0(),
            migrateV2_1_0toV2_1_1(), migrateV2_1_1toV2_2_0(), migrateV2_2_0toV2_2_1()};
}

const MigrationStage &DataMigrationPlan::migrateV1toV2()
{
    // The V1 hook runs before the V2 hook, so blank titles are only cleared on records that kept
    // their URL and date.
    static const MigrationStage stage =
        MigrationStage::custom(SchemaV1::schema(), SchemaV2::schema(), dropIncompleteV1Records, clearBlankTitles);
    return stage;
}

const MigrationStage &DataMigrationPlan::migrateV2toV2_0_1()
{
    // New ids are given while the records still have the 2.0.0 types.
    static const MigrationStage stage =
        MigrationStage::custom(SchemaV2::schema(), SchemaV2_0_1::schema(), assignFreshIDs, nullptr);
    return stage;
}

const MigrationStage &DataMigrationPlan::migrateV2_0_1toV2_1_0()
{
    // No hooks: this stage rewrites no record through its own code.
    static const MigrationStage stage =
        MigrationStage::custom(SchemaV2_0_1::schema(), SchemaV2_1_0::schema(), nullptr, nullptr);
    return stage;
}

const MigrationStage &DataMigrationPlan::migrateV2_1_0toV2_1_1()
{
    static const MigrationStage stage = MigrationStage::custom(SchemaV2_1_0::schema(), SchemaV2_1_1::schema(),
                                                               seedOrderIndexAndPruneHistory, nullptr);
    return stage;
}

const MigrationStage &DataMigrationPlan::migrateV2_1_1toV2_2_0()
{
    static const MigrationStage stage = MigrationStage::custom(SchemaV2_1_1::schema(), SchemaV2_2_0::schema(),
                                                               nullptr, copyIDsToUUIDStrings);
    return stage;
}

const MigrationStage &DataMigrationPlan::migrateV2_2_0toV2_2_1()
{
    static const MigrationStage stage =
        MigrationStage::custom(SchemaV2_2_0::schema(), SchemaV2_2_1::schema(), nullptr, nullptr);
    return stage;
}

void DataMigrationPlan::dropIncompleteV1Records(ModelContext &context)
{
    // A missing URL or a missing date is enough for deletion; both branches delete.
    for (SchemaV1::Favorite *favorite : context.fetch<SchemaV1::Favorite>()) {
        if (!favorite->url())
            context.deleteModel(favorite);
        else if (!favorite->date())
            context.deleteModel(favorite);
    }
    for (SchemaV1::History *history : context.fetch<SchemaV1::History>()) {
        if (!history->url())
            context.deleteModel(history);
        else if (!history->date())
            context.deleteModel(history);
    }
    context.save();
}

void DataMigrationPlan::clearBlankTitles(ModelContext &context)
{
    for (SchemaV2::Favorite *favorite : context.fetch<SchemaV2::Favorite>()) {
        // A title of "  \n" or "" becomes absent; an absent title stays absent.
        const std::optional<QString> title = favorite->title();
        // trimmed() takes the same white space and line breaks as the platform's set.
        if (title && title->trimmed().isEmpty())
            favorite->setTitle(std::nullopt);
    }
    context.save();
}

void DataMigrationPlan::assignFreshIDs(ModelContext &context)
{
    for (SchemaV2::Favorite *favorite : context.fetch<SchemaV2::Favorite>())
        favorite->setId(QUuid::createUuid());
    for (SchemaV2::History *history : context.fetch<SchemaV2::History>())
        history->setId(QUuid::createUuid());
    context.save();
}

void DataMigrationPlan::seedOrderIndexAndPruneHistory(ModelContext &context)
{
    // Both lists are fetched before any change, so the cut below counts entries that the favourite
    // pass deletes.
    const QList<SchemaV2_1_0::History *> histories = context.fetch<SchemaV2_1_0::History>();
    const QList<SchemaV2_1_0::Favorite *> favorites = context.fetch<SchemaV2_1_0::Favorite>();
    for (SchemaV2_1_0::Favorite *favorite : favorites)
        favorite->setOrderIndex(double(favorite->date().toMSecsSinceEpoch()) / 1000.0);
    QSet<QString> favoriteURLs;
    for (SchemaV2_1_0::Favorite *favorite : favorites)
        favoriteURLs.insert(favorite->url());
    // With 25 entries, 3 of the first 20 holding favourite texts, indexes 20 to 24 also go and 17
    // remain.
    for (SchemaV2_1_0::History *history : histories)
        if (favoriteURLs.contains(history->url()))
            context.deleteModel(history);
    // The cut goes by the first list as it was fetched; entries deleted above stay deleted.
    for (qsizetype i = historyCap; i < histories.size(); ++i)
        context.deleteModel(histories[i]);
    context.save();
}

void DataMigrationPlan::copyIDsToUUIDStrings(ModelContext &context)
{
    const QList<SchemaV2_2_0::History *> histories = context.fetch<SchemaV2_2_0::History>();
    const QList<SchemaV2_2_0::Favorite *> favorites = context.fetch<SchemaV2_2_0::Favorite>();
    // The text drops the braces and raises the letters: an id shown as "{ab12…}" gives "AB12…".
    for (SchemaV2_2_0::History *history : histories)
        history->setUuid(history->id().toString(QUuid::WithoutBraces).toUpper());
    for (SchemaV2_2_0::Favorite *favorite : favorites)
        favorite->setUuid(favorite->id().toString(QUuid::WithoutBraces).toUpper());
    context.save();
}

} // namespace records

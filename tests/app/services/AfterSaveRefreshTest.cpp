/*
 * Checks that store saves refresh the widgets through a 0.1 s debounce. The fixture subscribes the
 * refresher and counts the store's save notifications. It moves the sandbox clock by hand, so each
 * timer fires at a known step. Refreshes are read from the shared widget centre's reload count.
 */
#include "ServicesFixture.h"

#include "app/services/AfterSaveRefresh.h"

#include "platform/foundation/NotificationCenter.h"

#include <QFile>

using namespace records;

using app::AfterSaveRefresh;

class AfterSaveRefreshTest : public ServicesTest {
protected:
    AfterSaveRefreshTest()
        : saves(platform::store::didSaveObjectIDsNotification, [this](const platform::Notification &) { ++saveCount; })
    {
        // saveCount is declared before saves, so the counter exists before the observer that bumps
        // it is registered.
        refresh.subscribe();
    }
    int refreshes() const { return platform::WidgetCenter::shared().reloadCount(); }

    AfterSaveRefresh refresh;
    int saveCount = 0;
    platform::ObserverRegistration saves;
};

TEST_F(AfterSaveRefreshTest, ABurstOfSavesCostsOneRefreshAfterTheLast)
{
    addHistory("first");
    main().save();
    // The saves come at 0 and 0.05 s, and the second restarts the timer, so the refresh is due at
    // 0.15 s: none at 0.149, one at 0.15.
    sandbox.clock().advance(0.05);
    addHistory("second");
    main().save();
    sandbox.clock().advance(0.099);
    EXPECT_EQ(refreshes(), 0);
    sandbox.clock().advance(0.001);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(watch->delivered.size(), 1u);
    // The reload is stamped where a widget program can watch for it.
    QFile stamp(platform::WidgetCenter::stampPath(sandbox.appGroup()));
    ASSERT_TRUE(stamp.open(QIODevice::ReadOnly));
    EXPECT_EQ(stamp.readAll(), "2025-03-07T09:41:05Z\n");

    // A save while the timer is pending starts the 0.1 s again.
    addHistory("third");
    main().save();
    // The third save is at 0 and the fourth at 0.08, which restarts the timer until 0.18: nothing
    // at 0.16, the second refresh at 0.18, and then no timer is left.
    sandbox.clock().advance(0.08);
    addHistory("fourth");
    main().save();
    sandbox.clock().advance(0.08);
    EXPECT_EQ(refreshes(), 1);
    sandbox.clock().advance(0.02);
    EXPECT_EQ(refreshes(), 2);
    EXPECT_FALSE(refresh.debounceTimer()->isValid());
}

TEST_F(AfterSaveRefreshTest, ARefreshWhoseCleanUpDeletesIsFollowedByExactlyOneMore)
{
    addFavorite("also a favourite", 1);
    addHistory("also a favourite");
    addHistory("twice");
    addHistory("twice");
    main().save();
    // Reset, so only the saves made by the refresh's clean-up are counted.
    saveCount = 0;

    // The first refresh's clean-up leaves one of the three history rows, and its save starts one
    // more debounce. The second refresh saves nothing, so no timer is pending even ten seconds
    // later.
    sandbox.clock().advance(0.1);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(saveCount, 1); // the clean-up deleted and saved
    EXPECT_EQ(platform::store::ModelContext(DataModel::shared().modelContainer()).fetch<History>().size(), 1);

    sandbox.clock().advance(0.1);
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(saveCount, 1); // the second clean-up found nothing

    sandbox.clock().advance(10);
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(sandbox.clock().pendingCount(), 0);
}

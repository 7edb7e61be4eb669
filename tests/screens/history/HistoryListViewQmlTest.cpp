/*
 * Loads HistoryListView.qml over a fixture-made list and drives it with clicks and keys. One test
 * covers the empty hint, a row opening the detail sheet, and clearing everything through the
 * alert. The other two start with the lock turned on and check that the overlay, not the list,
 * takes taps and keyboard focus until unlocking.
 */
#include "HistoryFixture.h"

#include "platform/ui/harness/QmlHarness.h"

#include <QQmlProperty>
#include <QQuickItem>

using namespace records;

using history_tests::HistoryFixture;
using qml_testing::QmlHarness;

namespace {

class HistoryListViewQml : public HistoryFixture {
protected:
    // Records a non-fatal failure that names the missing item, and still returns what was found.
    QQuickItem *item(QmlHarness &harness, const QString &name)
    {
        auto *found = harness.find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void turn(QmlHarness &harness)
    {
        // Runs queued main-queue work on the manual clock, then lets QML catch up.
        sandbox.clock().runPending();
        harness.settle();
    }
};

TEST_F(HistoryListViewQml, HeaderHintRowsSheetAndClearAll)
{
    auto &list = makeView();
    QmlHarness harness;
    QObject *screen = harness.load(QStringLiteral("HistoryListView.qml"), {{"view", QVariant::fromValue<QObject *>(&list)}});
    ASSERT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();

    // With no entries, the hint shows and the clear button is disabled.
    EXPECT_TRUE(item(harness, "emptyHistoryText")->isVisible());
    EXPECT_FALSE(item(harness, "clearHistoryButton")->isEnabled());
    EXPECT_FALSE(item(harness, "lockOverlay")->isVisible());

    storeHistory(QStringLiteral("https://github.com/orvanek"), 1);
    storeHistory(QStringLiteral("plain words"), 2);
    turn(harness);
    EXPECT_FALSE(item(harness, "emptyHistoryText")->isVisible());
    EXPECT_TRUE(item(harness, "clearHistoryButton")->isEnabled());

    // A tap on a row opens the entry's detail screen in the sheet.
    harness.click(item(harness, "historyRow1"));
    EXPECT_TRUE(list.isPresentedDetailSheet());
    EXPECT_EQ(list.selectedHistory()->url(), QStringLiteral("https://github.com/orvanek"));
    EXPECT_NE(item(harness, "detailScroll"), nullptr);
    // The sheet is closed from C++, and a second passes on the manual clock before the next click.
    list.setIsPresentedDetailSheet(false);
    sandbox.clock().advance(1);
    harness.settle();

    harness.click(item(harness, "clearHistoryButton"));
    EXPECT_TRUE(list.isPresentedClearHistoryAlert());
    auto *alert = harness.find<QObject>(QStringLiteral("clearHistoryAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Are you sure you want to delete all histories?"));
    auto *alertContent = alert->property("contentItem").value<QQuickItem *>();
    // The alert's buttons are looked up inside its contentItem by name.
    QQuickItem *deleteButton = QmlHarness::findItem(alertContent, QStringLiteral("alertButton0"));
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_EQ(deleteButton->property("text").toString(), QStringLiteral("Delete"));
    harness.click(deleteButton);
    EXPECT_FALSE(list.isPresentedClearHistoryAlert());
    // Clicking Delete closes the alert at once, but the deletion is checked only after a turn,
    // through a fresh reader.
    turn(harness);
    EXPECT_TRUE(saved<History>().isEmpty());
    EXPECT_TRUE(item(harness, "emptyHistoryText")->isVisible());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(HistoryListViewQml, LockOverlayTakesTheTapAndTheListNone)
{
    // The entry is stored and the lock turned on before the view is made, so the view starts
    // locked.
    storeHistory(QStringLiteral("secret"), 1);
    turnLockOn();
    auto &list = makeView();
    QmlHarness harness;
    QObject *screen = harness.load(QStringLiteral("HistoryListView.qml"), {{"view", QVariant::fromValue<QObject *>(&list)}});
    ASSERT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();

    QQuickItem *overlay = item(harness, "lockOverlay");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(item(harness, "lockSymbol")->property("name").toString(), QStringLiteral("lock.fill"));
    EXPECT_EQ(item(harness, "unlockText")->property("text").toString(), QStringLiteral("Unlock with Touch ID"));
    EXPECT_FALSE(item(harness, "historyList")->isEnabled());
    // The list is never drawn readable while locked: blurred, or left out where nothing can blur.
    QQuickItem *listItem = item(harness, "historyList");
    // Either a layer effect is on or the list is fully transparent; both count as unreadable.
    EXPECT_TRUE(QQmlProperty::read(listItem, QStringLiteral("layer.enabled")).toBool() || listItem->opacity() == 0);

    // The click starts unlocking at once, and the turn that follows completes it.
    harness.click(overlay);
    EXPECT_TRUE(list.tryingUnlock());
    turn(harness);
    EXPECT_FALSE(list.locked());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(item(harness, "historyList")->isEnabled());
    EXPECT_EQ(item(harness, "historyList")->opacity(), 1);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

// Locked, the list's rows and clear button are out of the keyboard's reach; Tab reaches the overlay, and Return on
// it unlocks as a tap does. Open, the overlay is out of reach and the rows are in.
TEST_F(HistoryListViewQml, TheKeyboardUnlocksTheList)
{
    storeHistory(QStringLiteral("secret"), 1);
    turnLockOn();
    auto &list = makeView();
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("HistoryListView.qml"), {{"view", QVariant::fromValue<QObject *>(&list)}}),
              nullptr)
        << harness.errors().join('\n').toStdString();
    QQuickWindow *window = &harness.view();
    // With rows and the clear button out of reach, the first Tab lands on the overlay.
    harness.key(Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem(), item(harness, "lockOverlay"));
    harness.key(Qt::Key_Return);
    EXPECT_TRUE(list.tryingUnlock());
    turn(harness);
    EXPECT_FALSE(list.locked());
    // Once unlocked, the first Tab reaches the clear button.
    harness.key(Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), item(harness, "clearHistoryButton"));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace

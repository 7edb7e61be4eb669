/*
 * Runs a whole hold, drag and drop through real window input, once with the mouse and once with
 * touch, chosen by the test parameter. It then reads the store through a fresh context to check
 * that the new order was saved and that the four orderIndex values were only exchanged.
 */
#include "FavoritesFixture.h"

#include "platform/ui/harness/QmlHarness.h"

#include <QQuickItem>

#include <map>

using namespace records;

using favorites_tests::FavoritesFixture;
using qml_testing::QmlHarness;

namespace {

// The test parameter that picks the kind of pointer events sent.
enum class Pointer { Mouse, Touch };

class FavoritesWindow : public FavoritesFixture, public ::testing::WithParamInterface<Pointer> {
protected:
    // Mouse and touch follow the same points; touch always uses point id 0, so press, move and
    // release form a single contact.
    void press(QQuickWindow *window, QPoint point)
    {
        if (GetParam() == Pointer::Mouse)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
        else
            QTest::touchEvent(window, touchscreen()).press(0, point, window);
    }
    void move(QQuickWindow *window, QPoint point)
    {
        if (GetParam() == Pointer::Mouse)
            QTest::mouseMove(window, point);
        else
            QTest::touchEvent(window, touchscreen()).move(0, point, window);
    }
    void release(QQuickWindow *window, QPoint point)
    {
        if (GetParam() == Pointer::Mouse)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point);
        else
            QTest::touchEvent(window, touchscreen()).release(0, point, window);
    }
    static QPointingDevice *touchscreen()
    {
        // The touch device is created once and reused by every test and call.
        static QPointingDevice *device = QTest::createTouchDevice();
        return device;
    }
};

// Press and hold a favourite, drag it two slots down and let go: the store holds the new order.
TEST_P(FavoritesWindow, HoldAndDragReordersTheStoredFavorites)
{
    // Adds f0 to f3 with orderIndex 100 to 97, and turns so the automatic save writes them before
    // their values are recorded.
    addFavorites(4);
    turn();
    std::map<QString, double> before;
    for (const Favorite *favorite : context().fetch<Favorite>())
        before[favorite->url()] = favorite->orderIndex();
    makeView();
    QmlHarness harness;
    QObject *root = harness.load(QStringLiteral("FavoriteListView.qml"), {{"view", QVariant::fromValue<QObject *>(view.get())}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();

    QQuickItem *first = harness.find<QQuickItem>(QStringLiteral("favoriteSlot0"));
    ASSERT_NE(first, nullptr);
    // The slot pitch is the row height plus the spacing of 18.
    const double slot = first->height() + 18;
    QPoint point = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
    QQuickWindow *window = &harness.view();

    press(window, point);
    // A half-second hold on the manual clock lifts the row and turns scrolling off through the
    // binding.
    sandbox.clock().advance(0.5);
    harness.settle();
    ASSERT_NE(view->list18()->draggingItem(), nullptr);
    EXPECT_TRUE(scrollDisabled.get());

    // The target is two slots and 4 pixels down, reached in steps of 8 clamped to the end so that
    // each swap is crossed. With a height of 44, that is 128 pixels.
    const QPoint end = point + QPoint(0, int(2 * slot + 4));
    while (point.y() < end.y()) {
        point.setY(std::min(end.y(), point.y() + 8));
        move(window, point);
    }
    harness.settle();
    EXPECT_EQ(listedUrls(), (QStringList{"f1", "f2", "f0", "f3"}));
    release(window, point);
    harness.settle();
    // Release starts the drop animation. Advancing by its full duration finishes it, clears the
    // dragged item and turns scrolling back on.
    EXPECT_TRUE(view->list18()->runningMoveAnimation());
    sandbox.clock().advance(screens::FavoriteList18::defaultAnimationDurationValue);
    EXPECT_EQ(view->list18()->draggingItem(), nullptr);
    EXPECT_FALSE(scrollDisabled.get());
    EXPECT_FALSE(view->isPresentedDetailSheet()); // a hold is no tap

    // What was saved, read afresh: the same four values, exchanged.
    platform::store::ModelContext reader(DataModel::shared().modelContainer());
    std::map<QString, double> after;
    QStringList order;
    for (const Favorite *favorite : reader.fetch<Favorite>({{QStringLiteral("orderIndex"),
                                                            platform::store::SortOrder::reverse}})) {
        after[favorite->url()] = favorite->orderIndex();
        order << favorite->url();
    }
    EXPECT_EQ(order, (QStringList{"f1", "f2", "f0", "f3"}));
    // f1 takes f0's 100, f2 takes f1's 99, f0 takes f2's 98, and f3 keeps 97.
    EXPECT_EQ(after["f1"], before["f0"]);
    EXPECT_EQ(after["f2"], before["f1"]);
    EXPECT_EQ(after["f0"], before["f2"]);
    EXPECT_EQ(after["f3"], before["f3"]);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

// Names the two instances with a Mouse or Touch suffix.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, FavoritesWindow, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto &info) { return info.param == Pointer::Mouse ? "Mouse" : "Touch"; });

} // namespace

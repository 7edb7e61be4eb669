/*
 * Drives the favourites screen's QML through QmlHarness, checking the bound C++ objects after each
 * interaction. One test loads single cells and checks that they measure their frames in a column's
 * coordinate space and forward taps and half-second holds. Others load the FavoriteList18 and
 * FavoriteList17 files, and the full FavoriteListView, to check row order, the lifted copy during
 * a reorder, opening a row's detail sheet, and the switch between the empty hint and the list.
 * Timed gestures advance the sandbox's manual clock instead of waiting.
 */
#include "FavoritesFixture.h"

#include "platform/ui/harness/QmlHarness.h"

#include <QQuickItem>

using favorites_tests::FavoritesFixture;
using qml_testing::QmlHarness;

namespace {

// Wraps an object pointer so it can be passed to QML as a required property.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

class FavoritesQml : public FavoritesFixture {
protected:
    // Records a non-fatal failure that names the missing item, and still returns what was found.
    static QQuickItem *item(QmlHarness &harness, const QString &name)
    {
        auto *found = harness.find<QQuickItem>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Positioners lay out when the window polishes, before it renders a frame.
    static void layOut(QmlHarness &harness)
    {
        // Grabbing the window makes it polish and render once, so positions changed from C++ are
        // laid out before the test reads them.
        harness.view().grabWindow();
        harness.settle();
    }
    static QQuickItem *child(QQuickItem *parent, const char *name)
    {
        // Searches only below parent, so rows with the same object name in other slots are not
        // matched.
        auto *found = QmlHarness::findItem(parent, QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(FavoritesQml, FavoriteCellViewMeasuresItselfAndForwardsTapsAndPresses)
{
    // Each entry is the (top, height) that a cell reported when asking to be lifted.
    std::vector<std::pair<double, double>> lifts;
    int taps = 0;
    const auto make = [&](std::optional<QString> title, const QString &url) {
        return new screens::FavoriteCellView(
            std::move(title), url, [&taps] { ++taps; },
            [&lifts](double top, double height) { lifts.emplace_back(top, height); }, &environment, &owner);
    };
    auto *shortText = make(std::nullopt, QStringLiteral("https://github.com/orvanek"));
    // Untitled text repeated four times, to show that a long text still gets the fixed untitled
    // height.
    auto *longText = make(std::nullopt, QString(QStringLiteral("a rather long text that needs more than one line ")).repeated(4));
    auto *titled = make(QStringLiteral("Lunch"), QStringLiteral("plain words"));

    QmlHarness harness;
    QObject *scene = harness.loadInline(R"(
        import QtQuick
        import Vellumo.Screens
        Item {
            required property QtObject first
            required property QtObject second
            required property QtObject third
            Column {
                id: space
                y: 40
                width: parent.width
                spacing: 18
                FavoriteCellView { objectName: "first"; width: parent.width; view: first; coordinateSpace: space }
                FavoriteCellView { objectName: "second"; width: parent.width; view: second; coordinateSpace: space }
                FavoriteCellView { objectName: "third"; width: parent.width; view: third; coordinateSpace: space }
            }
        })",
                                        {{"first", object(shortText)}, {"second", object(longText)}, {"third", object(titled)}});
    // On a load failure, the QML errors are printed with the assertion.
    ASSERT_NE(scene, nullptr) << harness.errors().join('\n').toStdString();
    QQuickItem *first = item(harness, "first");
    QQuickItem *second = item(harness, "second");

    // Untitled rows are two lines tall whatever their text; the frames are in the column's space.
    EXPECT_GT(first->height(), 0);
    EXPECT_EQ(first->height(), second->height());
    EXPECT_EQ(shortText->thisCellPosition(), 0);
    EXPECT_EQ(shortText->thisCellHeight(), first->height());
    // Positions are in the column's space, so its y of 40 is left out. With a row height of 44 and
    // spacing 18, the second row's top is 62 and the third row's top is 124.
    EXPECT_EQ(longText->thisCellPosition(), first->height() + 18);
    EXPECT_EQ(titled->thisCellPosition(), 2 * (first->height() + 18));
    // An untitled row shows the icon and hides its title; a titled row shows the symbol and its
    // title.
    EXPECT_TRUE(child(first, "rowIcon")->isVisible());
    EXPECT_FALSE(child(first, "rowSymbol")->isVisible());
    EXPECT_TRUE(child(item(harness, "third"), "rowSymbol")->isVisible());
    EXPECT_EQ(child(item(harness, "third"), "rowTitle")->property("text").toString(), QStringLiteral("Lunch"));
    EXPECT_FALSE(child(first, "rowTitle")->isVisible());

    // A click is a quick press and release, which counts as one tap and leaves the cell tapped.
    harness.click(first);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(shortText->isTapped());
    sandbox.clock().advance(0.3);

    // Held still for half a second: the row asks to be lifted at its measured place.
    const QPoint centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint();
    QTest::mousePress(&harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    // The half-second passes on the manual clock while the button is still down, which is what
    // triggers the lift.
    sandbox.clock().advance(0.5);
    QTest::mouseRelease(&harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_EQ(lifts[0], std::make_pair(longText->thisCellPosition(), longText->thisCellHeight()));
    EXPECT_EQ(taps, 1); // the hold that lifted the row is no tap

    // Moved more than 10 first: nothing.
    QTest::mousePress(&harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    // Moving 11 pixels before the half-second passes cancels the hold, so no second lift is
    // recorded.
    QTest::mouseMove(&harness.view(), centre + QPoint(0, 11));
    sandbox.clock().advance(0.5);
    QTest::mouseRelease(&harness.view(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, 11));
    EXPECT_EQ(lifts.size(), 1u);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(FavoritesQml, FavoriteList18DrawsRowsInOrderAndTheLiftedCopy)
{
    // Adds f0, f1 and f2, listed in that order.
    addFavorites(3);
    makeView();
    screens::FavoriteList18 *list = view->list18();
    QmlHarness harness;
    QObject *root = harness.load(QStringLiteral("FavoriteList18.qml"), {{"view", object(list)}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();

    QQuickItem *slot0 = item(harness, "favoriteSlot0");
    const double height = slot0->height();
    for (int i = 0; i < 3; ++i) {
        QQuickItem *slot = item(harness, QStringLiteral("favoriteSlot%1").arg(i));
        EXPECT_EQ(child(slot, "rowText")->property("text").toString(), QStringLiteral("f%1").arg(i));
        // With a row height of 44, the slot tops are 0, 62 and 124.
        EXPECT_EQ(list->cells()[i]->thisCellPosition(), i * (height + 18));
        // Each row is inset 28 from its slot's left edge.
        EXPECT_EQ(child(slot, "favoriteRow")->x(), 28);
    }

    // Lifted: the row turns invisible and its copy lies exactly over it.
    list->cells()[1]->pressBegan(0, 0);
    sandbox.clock().advance(0.5);
    harness.settle();
    QQuickItem *row1 = child(item(harness, "favoriteSlot1"), "favoriteRow");
    // The lifted row is hidden and its floating copy takes its place, with both at the same scene
    // origin.
    EXPECT_EQ(row1->opacity(), 0);
    QQuickItem *copy = item(harness, "floatingCell");
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->mapToScene({0, 0}), row1->mapToScene({0, 0}));

    // Swapped with the first: both rows report their new top edges.
    list->setIsGestureActive(true);
    // A drag of one row height upward moves row 1 above row 0, and the query reflects the swap.
    list->handleDragChange(0, -height);
    layOut(harness);
    EXPECT_EQ(listedUrls(), (QStringList{"f1", "f0", "f2"}));
    EXPECT_EQ(list->cells()[0]->url(), QStringLiteral("f1"));
    EXPECT_EQ(list->cells()[0]->thisCellPosition(), 0);
    EXPECT_EQ(list->cells()[1]->thisCellPosition(), height + 18);
    // The copy's y is row 1's old top plus the drag. With a height of 44, that is 62 - 44 = 18.
    EXPECT_EQ(copy->y(), (height + 18) - height); // the copy stays under the pointer

    // Dropping: the list takes no touches until the copy has landed.
    list->setIsGestureActive(false);
    harness.settle();
    // While the drop animation runs, the stack is disabled.
    EXPECT_FALSE(item(harness, "favoriteStack")->isEnabled());
    // After 0.35 seconds the landing has finished: the stack is enabled again, the copy is hidden,
    // and the row is fully opaque.
    sandbox.clock().advance(0.35);
    harness.settle();
    EXPECT_TRUE(item(harness, "favoriteStack")->isEnabled());
    EXPECT_FALSE(item(harness, "floatingCopy")->isVisible());
    EXPECT_EQ(row1->opacity(), 1);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(FavoritesQml, FavoriteList17RowsOpenTheirFavorite)
{
    // The orderIndex of 2 puts the titled favourite in slot 0, above "plain".
    addFavorite(QStringLiteral("https://orvanek.example"), 2, QStringLiteral("Orvanek"));
    addFavorite(QStringLiteral("plain"), 1);
    // Set before makeView, so the view is made under this version text.
    environment.setSystemVersionText(QStringLiteral("17.0"));
    makeView();
    QmlHarness harness;
    QObject *root = harness.load(QStringLiteral("FavoriteList17.qml"), {{"view", object(view->list17())}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    QQuickItem *second = item(harness, "favoriteSlot1");
    EXPECT_EQ(child(second, "rowText")->property("text").toString(), QStringLiteral("plain"));
    EXPECT_EQ(child(item(harness, "favoriteSlot0"), "rowTitle")->property("text").toString(), QStringLiteral("Orvanek"));
    // Clicking a row selects its favourite and presents the detail sheet.
    harness.click(second);
    EXPECT_EQ(view->selectedFavorite()->url(), QStringLiteral("plain"));
    EXPECT_TRUE(view->isPresentedDetailSheet());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(FavoritesQml, FavoriteListViewHeaderHintListAndSheet)
{
    makeView();
    QmlHarness harness;
    QObject *root = harness.load(QStringLiteral("FavoriteListView.qml"), {{"view", object(view.get())}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    // With no favourites, only the hint shows.
    EXPECT_TRUE(item(harness, "emptyHint")->isVisible());
    EXPECT_EQ(item(harness, "emptyHint")->property("text").toString(), QStringLiteral("Tap on a history to add"));
    harness.click(item(harness, "favoriteListView.settings"));
    EXPECT_EQ(settingsShown, 1);

    // A favourite added after loading appears only after turn lets the query follow the context
    // and settle updates QML.
    addFavorite(QStringLiteral("https://orvanek.example/menu"), 1, QStringLiteral("Menu"));
    turn();
    harness.settle();
    EXPECT_FALSE(item(harness, "emptyHint")->isVisible());
    QQuickItem *slot = item(harness, "favoriteSlot0");
    EXPECT_EQ(child(slot, "rowTitle")->property("text").toString(), QStringLiteral("Menu"));
    EXPECT_NE(harness.find<QObject>(QStringLiteral("listDrag")), nullptr); // the reorderable list

    harness.click(slot);
    EXPECT_TRUE(view->isPresentedDetailSheet());
    QQuickItem *title = item(harness, "titleText");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Menu"));

    // Closed by the user.
    harness.key(Qt::Key_Escape);
    EXPECT_FALSE(view->isPresentedDetailSheet());

    // Changing the version text while the screen is loaded swaps the list form: listDrag goes
    // away, but the rows stay.
    environment.setSystemVersionText(QStringLiteral("17.4"));
    harness.settle();
    EXPECT_EQ(harness.find<QObject>(QStringLiteral("listDrag")), nullptr);
    EXPECT_NE(item(harness, "favoriteSlot0"), nullptr);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace

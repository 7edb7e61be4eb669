/*
 * Screenshot tests of the history list. For each colour scheme, shoot() rebuilds the view and a
 * 390 by 844 harness, runs an optional hook against the harness, and settles. It then saves one
 * PNG and checks both that the named item is drawn and that QML reported no errors. Entries are
 * stored before shoot() is called, so both schemes show the same data.
 */
#include "HistoryScreen.h"

#include "screenshots/support/Screenshots.h"

using namespace records;

using history_window::HistoryWindow;
using qml_testing::QmlHarness;

namespace {

class HistoryListScreenshot : public HistoryWindow {
protected:
    // The list in light and in dark, one PNG each ("history-<name>-light.png" ...).
    // `shown` names the item the picture must show drawn.
    void shoot(const QString &name, const QString &shown, const std::function<void(QmlHarness &)> &beforeShot = {})
    {
        for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
            environment.setColorScheme(scheme);
            // makeView is called inside the loop, so each scheme starts from a freshly built view.
            makeView();
            QmlHarness harness(QSize(390, 844));
            ASSERT_NE(show(harness), nullptr);
            if (beforeShot)
                beforeShot(harness);
            harness.settle();
            const QString file = screenshots::save(
                harness.view(), QStringLiteral("history-%1-%2").arg(
                                    name, scheme == platform::Environment::ColorScheme::Dark ? QStringLiteral("dark")
                                                                                              : QStringLiteral("light")));
            EXPECT_FALSE(file.isEmpty());
            EXPECT_TRUE(screenshots::drawsSomething(QImage(file), harness.find<QQuickItem>(shown))) << shown.toStdString();
            EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
        }
    }

    // Entries of five kinds: two web links, a mail link, a text with a link inside it, and Wi-Fi
    // credentials, with the second argument running from 5 down to 1.
    void storeFiveKinds()
    {
        storeHistory(QStringLiteral("https://github.com/orvanek/vellumo-notes"), 5);
        storeHistory(QStringLiteral("https://www.youtube.com/watch?v=orvanek"), 4);
        storeHistory(QStringLiteral("mailto:desk@orvanek.example"), 3);
        storeHistory(QStringLiteral("Lunch menu of the day at https://orvanek.example/lunch?day=friday - ask at the "
                                    "bar for the vegetarian option, served until three"),
                     2);
        storeHistory(QStringLiteral("WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"), 1);
    }
};

TEST_F(HistoryListScreenshot, EmptyWithHint)
{
    shoot(QStringLiteral("empty"), QStringLiteral("emptyHistoryText"));
}

TEST_F(HistoryListScreenshot, FiveRowsOfDifferentKinds)
{
    storeFiveKinds();
    shoot(QStringLiteral("rows"), QStringLiteral("historyRow4"));
}

TEST_F(HistoryListScreenshot, RowMidSwipeShowsTheDeleteMark)
{
    storeFiveKinds();
    shoot(QStringLiteral("swipe"), QStringLiteral("deleteMark"), [this](QmlHarness &) {
        // Takes the second result of the history query, asks the view for its cell, and drags it
        // 150 to the left with the gesture active; at that distance the delete mark must show.
        screens::HistoryCellView *cell = view->cellFor(view->histories()->resultsAs<History>()[1]);
        cell->setIsGestureActive(true);
        cell->dragChanged(-150);
        EXPECT_TRUE(cell->showsDeleteMark());
    });
}

// A text of a mebibyte, as Sendlet stores from a file, shows its first two lines and an ellipsis.
TEST_F(HistoryListScreenshot, LongTextElidedAfterTwoLines)
{
    // The sentence is doubled until it reaches 1 << 20 characters, then cut to exactly that
    // length.
    QString note = QStringLiteral("Minutes of the Orvanek garden club, read aloud at the spring meeting. ");
    while (note.size() < (1 << 20))
        note += note;
    note.truncate(1 << 20);
    storeHistory(QStringLiteral("https://github.com/orvanek/vellumo-notes"), 1);
    // The long note gets the higher second argument and is expected in row 0.
    storeHistory(note, 2);
    shoot(QStringLiteral("long"), QStringLiteral("historyRow0"), [](QmlHarness &harness) {
        QQuickItem *text = QmlHarness::findItem(row(harness, 0), QStringLiteral("rowText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("lineCount").toInt(), 2);
        EXPECT_TRUE(text->property("truncated").toBool());
        // No more than 1000 characters reach the text item, although the stored note has a
        // mebibyte.
        EXPECT_LE(text->property("text").toString().size(), 1000);
    });
}

TEST_F(HistoryListScreenshot, LockedWithOverlay)
{
    storeFiveKinds();
    // The lock is turned on before shoot() builds the view, so the overlay is already there in
    // both pictures.
    turnLockOn();
    shoot(QStringLiteral("locked"), QStringLiteral("unlockText"), [this](QmlHarness &) { EXPECT_TRUE(view->lockShown()); });
}

} // namespace

/*
 * Screenshot tests of the code's detail sheet. Each test stores one favourite or history entry,
 * saves it, opens the main window and calls shootDetail. shootDetail opens the sheet through a
 * link that carries the entry's uuid, advances the sandbox clock past the sheet's delay, and waits
 * for the named sheet before shooting. The fixture's constructor turns off trimming of non-URL
 * parts for every test, so the text around a link stays part of the code.
 */
#include "screenshots/support/MainScreenShots.h"

#include "app/main/ContentView.h"
#include "platform/foundation/URL.h"
#include "records/settings/PublicSettings.h"

using namespace records;
using screenshots::MainScreenShots;

namespace {

// The detail sheet as the main screen opens it for a favourite or a history entry.
class QRDetailViewScreenshot : public MainScreenShots {
protected:
    QRDetailViewScreenshot() { PublicSettings::shared().setTrimNonURLParts(false); }

    // Opens the code's detail sheet as a link to it does, and shoots it: the sheet's drag indicator, the code's
    // picture and its text are drawn.
    void shootDetail(const QString &name, const QString &uuid, const QString &sheet)
    {
        // The link's query names the entry by its uuid; the result of fromString is dereferenced
        // directly, so this literal must parse.
        screen->content().openURL(*platform::URL::fromString(QStringLiteral("vellumo://showItemWith?id=") + uuid));
        sandbox.clock().advance(0.1); // a sheet opened before waits that long
        ASSERT_TRUE(screen->waitForSheet(sheet));
        shoot(QStringLiteral("detail-") + name, [&](const QImage &image) {
            EXPECT_TRUE(screenshots::drawsIndicator(image, screen->inSheet(sheet, QStringLiteral("sheetDragIndicator"))));
            EXPECT_TRUE(screenshots::drawsSomething(image, screen->inSheet(sheet, QStringLiteral("qrImage")), 150));
            EXPECT_TRUE(screenshots::drawsSomething(image, screen->inSheet(sheet, QStringLiteral("codeText"))));
        });
    }
};

TEST_F(QRDetailViewScreenshot, FavouriteWithTitle)
{
    Favorite *favorite = addFavorite(QStringLiteral("https://github.com/orvanek/vellumo-notes"), 1,
                                     QStringLiteral("Project notes"));
    main().save();
    open();
    shootDetail(QStringLiteral("favorite"), favorite->uuid(), QStringLiteral("favoriteDetailSheet"));
}

TEST_F(QRDetailViewScreenshot, HistoryEntryWithALinkInsideWords)
{
    History *history = addHistory(QStringLiteral("Lunch menu of the day at https://orvanek.example/lunch?day=friday - "
                                                 "ask at the bar for the vegetarian option"));
    main().save();
    open();
    shootDetail(QStringLiteral("history"), history->uuid(), QStringLiteral("historyDetailSheet"));
}

// The pad idiom together with a tablet-sized 820 by 1180 window gives the sheet its two-column
// header, which is checked as visible after the shot.
TEST_F(QRDetailViewScreenshot, PadTwoColumnHeader)
{
    environment.setUserInterfaceIdiom(platform::Environment::UserInterfaceIdiom::Pad);
    Favorite *favorite = addFavorite(QStringLiteral("https://orvanek.example/visitors/register"), 1,
                                     QStringLiteral("Visitor sign-in"));
    main().save();
    open(QSize(820, 1180));
    shootDetail(QStringLiteral("pad"), favorite->uuid(), QStringLiteral("favoriteDetailSheet"));
    // The header is looked up inside the favourite's sheet by object name.
    QQuickItem *header = screen->inSheet(QStringLiteral("favoriteDetailSheet"), QStringLiteral("twoColumnHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
}

} // namespace

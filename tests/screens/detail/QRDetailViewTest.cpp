/*
 * Drives QRDetailView directly through its action methods against the detail fixture's recorders,
 * with trimming of non-URL parts off unless a test turns it on. The tests pin which actions finish
 * at once and which on the next clock turn, and which presenter callback, analytics name and
 * haptic each one produces. They also pin how toasts and prompts are flagged on the view object,
 * when the extract-link row and the two-column header show, and how PNG export names and places
 * its file.
 */
#include "DetailFixture.h"

#include "common/qr/QRToolkit.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using detail_tests::DetailFixture;
using platform::Haptics;
using screens::QRDetailView;

namespace {

// A link with words around it, and the bare link that extraction should leave behind.
const QString wordsAroundLink = QStringLiteral("Menu of the day: https://orvanek.example/lunch (ask at the bar)");
const QString theLink = QStringLiteral("https://orvanek.example/lunch");

class QRDetailViewTest : public DetailFixture {
protected:
    // Every test starts with trimming off and may turn it on before building a view.
    QRDetailViewTest() { settings.setTrimNonURLParts(false); }
};

TEST_F(QRDetailViewTest, ExtractLinkRowOnlyForALinkInsideOtherText)
{
    // The row shows only for a link with something beside it. Empty text, plain words or a bare
    // link give no row, while a trailing period counts as extra text.
    const std::pair<QString, bool> cases[] = {
        {QString(), false},
        {QStringLiteral("Shelf 4, box 12"), false},
        {QStringLiteral("https://orvanek.example/lunch"), false},
        {wordsAroundLink, true},
        {QStringLiteral("https://orvanek.example/lunch."), true},
    };
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(makeView(text)->showsExtractLink(), shown) << text.toStdString();
}

TEST_F(QRDetailViewTest, ExtractLinkReplacesTextAndImageAndTellsThePresenterOnce)
{
    auto view = makeView(wordsAroundLink);
    QSignalSpy rowChanges(view.get(), &QRDetailView::showsExtractLinkChanged);
    ASSERT_TRUE(view->showsExtractLink());

    // One extract replaces the text and its QR image, calls update once with the link and sends
    // the trim signal. It also hides the row with a single change signal, plays no haptic and
    // makes the share item the link.
    view->extractLinkAction();

    EXPECT_EQ(view->viewObject()->url(), theLink);
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(view->viewObject()->qrImage()), theLink);
    EXPECT_EQ(calls->updates, std::vector<QString>{theLink});
    EXPECT_EQ(signalNames(), std::vector<QString>{QStringLiteral("QRDetailAction.trim")});
    EXPECT_FALSE(view->showsExtractLink());
    EXPECT_EQ(rowChanges.count(), 1);
    EXPECT_TRUE(haptics->played.empty());
    EXPECT_EQ(view->shareLink()->item(), theLink);
}

TEST_F(QRDetailViewTest, TrimOnAppearingFollowsTheSetting)
{
    // The trim on appear happens only with the setting on, and a text that is already a bare link
    // makes no update call.
    auto untouched = makeView(wordsAroundLink);
    untouched->appear();
    EXPECT_EQ(untouched->viewObject()->url(), wordsAroundLink);
    EXPECT_TRUE(calls->updates.empty());

    settings.setTrimNonURLParts(true);
    auto trimmed = makeView(wordsAroundLink);
    trimmed->appear();
    EXPECT_EQ(trimmed->viewObject()->url(), theLink);
    EXPECT_FALSE(trimmed->showsExtractLink());
    EXPECT_EQ(calls->updates, std::vector<QString>{theLink});

    auto oneLink = makeView(QStringLiteral("https://orvanek.example/lunch"));
    oneLink->appear();
    EXPECT_EQ(calls->updates.size(), 1u);
    EXPECT_TRUE(signalNames().empty()); // the trim on appearing is not counted
}

TEST_F(QRDetailViewTest, OpenLinkReportsTextsThatAreNoLinkAndRefusedOpens)
{
    // Plain words are no link: the opener is not asked.
    int errors = 0;
    // For empty text and plain words, the open action reports the invalid-URL result with one
    // error haptic each and never reaches the opener or the analytics.
    for (const QString &text : {QString(), QStringLiteral("Meeting at 10 in room B"), QStringLiteral("Shelf 4")}) {
        SCOPED_TRACE(text.toStdString());
        auto noLink = makeView(text);
        noLink->openLinkAction();
        sandbox.clock().runPending();
        EXPECT_TRUE(noLink->viewObject()->isPresentedOpenURLErrorResult());
        EXPECT_FALSE(noLink->viewObject()->isPresentedOpenFailedResult());
        EXPECT_EQ(played(Haptics::Feedback::Error), ++errors);
    }
    EXPECT_TRUE(calls->opened.empty());
    EXPECT_TRUE(signalNames().empty());

    auto refused = makeView(QStringLiteral("https://orvanek.example/lunch"));
    // The opener answers false. The signal is counted at once, and after the clock turn the
    // open-failed result shows instead of the invalid-URL one, with another error haptic.
    calls->openAnswer = false;
    refused->openLinkAction();
    // Counted as soon as the open has started.
    EXPECT_EQ(signalNames(), std::vector<QString>{QStringLiteral("QRDetailAction.open")});
    EXPECT_FALSE(refused->viewObject()->isPresentedOpenFailedResult());
    sandbox.clock().runPending();
    EXPECT_EQ(calls->opened, std::vector<QString>{QStringLiteral("https://orvanek.example/lunch")});
    // A link no application could open is not called invalid.
    EXPECT_TRUE(refused->viewObject()->isPresentedOpenFailedResult());
    EXPECT_FALSE(refused->viewObject()->isPresentedOpenURLErrorResult());
    EXPECT_EQ(played(Haptics::Feedback::Error), ++errors);

    auto opened = makeView(QStringLiteral("mailto:desk@orvanek.example"));
    // A mail link the opener accepts shows neither result and plays no further error haptic.
    calls->openAnswer = true;
    opened->openLinkAction();
    sandbox.clock().runPending();
    EXPECT_FALSE(opened->viewObject()->isPresentedOpenURLErrorResult());
    EXPECT_FALSE(opened->viewObject()->isPresentedOpenFailedResult());
    EXPECT_EQ(played(Haptics::Feedback::Error), errors);
}

TEST_F(QRDetailViewTest, RemovingAFavouriteDropsTheTitleAtOnce)
{
    // A titled favourite uses the callout font. Removing it switches to body, calls the presenter
    // with false and no title, drops the title at once, sends toggleFavorite with value 0 and
    // plays success.
    auto view = makeView(QStringLiteral("https://orvanek.example"), QStringLiteral("Front door"), true);
    EXPECT_EQ(view->textView()->font(), environment.theme()->callout());
    view->toggleFavoriteAction();
    EXPECT_EQ(view->textView()->font(), environment.theme()->body());

    ASSERT_EQ(calls->toggles.size(), 1u);
    EXPECT_EQ(calls->toggles[0], std::make_pair(false, std::optional<QString>()));
    EXPECT_FALSE(view->viewObject()->hasTitle());
    EXPECT_FALSE(view->viewObject()->isPresentedTitleAlert());
    ASSERT_EQ(analytics->sent.size(), 1u);
    EXPECT_EQ(analytics->sent[0].name, QStringLiteral("QRDetailAction.toggleFavorite"));
    EXPECT_EQ(analytics->sent[0].floatValue, 0.0);
    EXPECT_EQ(played(Haptics::Feedback::Success), 1);
}

TEST_F(QRDetailViewTest, AddingAsksForATitleAndOnlyOKMakesAFavourite)
{
    struct Case {
        QString typed;
        bool confirmed;
        std::optional<QString> title;
    };
    // Surrounding whitespace is trimmed, and whitespace alone gives no title; the unconfirmed case
    // never reaches the presenter.
    const Case cases[] = {
        {QStringLiteral("  Lunch menu \n"), true, QStringLiteral("Lunch menu")},
        {QStringLiteral(" \t\n "), true, std::nullopt},
        {QStringLiteral("Lunch menu"), false, std::nullopt},
    };
    for (const Case &c : cases) {
        calls->toggles.clear();
        analytics->sent.clear();
        auto view = makeView(QStringLiteral("https://orvanek.example/lunch"));
        // Adding opens the prompt and counts the toggle with value 1, but calls the presenter only
        // after confirmation.
        view->toggleFavoriteAction();
        EXPECT_TRUE(view->viewObject()->isPresentedTitleAlert());
        ASSERT_EQ(analytics->sent.size(), 1u);
        EXPECT_EQ(analytics->sent[0].floatValue, 1.0);
        EXPECT_TRUE(calls->toggles.empty());

        view->viewObject()->setTitleAlertInputText(c.typed);
        if (c.confirmed)
            view->confirmTitle();
        view->viewObject()->setIsPresentedTitleAlert(false); // the prompt closes either way

        if (c.confirmed) {
            ASSERT_EQ(calls->toggles.size(), 1u);
            EXPECT_EQ(calls->toggles[0], std::make_pair(true, c.title));
            // The presenter's next render: a favourite now, offering a title when it has none.
            view->setIsFavorite(true);
            EXPECT_EQ(view->showsTapToAddTitle(), !c.title.has_value());
            EXPECT_EQ(view->favoriteRowSymbol(), QStringLiteral("star.fill"));
        } else {
            EXPECT_TRUE(calls->toggles.empty());
        }
        EXPECT_EQ(view->viewObject()->title(), c.title);
        EXPECT_EQ(view->viewObject()->titleAlertInputText(), c.typed); // the field keeps what was typed
    }
    // One success per case, the unconfirmed case included, so the success comes from the toggle
    // action itself.
    EXPECT_EQ(played(Haptics::Feedback::Success), 3);
}

TEST_F(QRDetailViewTest, CopyAndShareActAtOnceLiveActivityAndSaveOnTheNextTurnEachWithItsSignal)
{
    const QString text = QStringLiteral("https://orvanek.example/lunch");
    auto view = makeView(text, QStringLiteral("Lunch"), true);

    // Copy and share finish before returning; the Live Activity and the save only start here and
    // finish after runPending.
    view->copyContentAction();
    EXPECT_EQ(pasteboard->string(), text);
    EXPECT_TRUE(view->viewObject()->isPresentedCopiedAlert());

    view->shareAction();
    EXPECT_EQ(shares->items, std::vector<QString>{text});

    view->addToLiveActivityAction();
    EXPECT_TRUE(view->viewObject()->isPresentedActivityAlert());
    EXPECT_TRUE(activities->requested.empty()); // started, not awaited

    view->saveImageAction();
    EXPECT_FALSE(view->viewObject()->isPresentedSavedResult()); // the library answers later

    sandbox.clock().runPending();
    EXPECT_EQ(activities->requested.size(), 1u);
    EXPECT_TRUE(view->viewObject()->isPresentedSavedResult());
    ASSERT_EQ(photos->savedFiles().size(), 1);
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(QImage(photos->savedFiles().front())), text);

    // The analytics names are in the order the actions were called.
    EXPECT_EQ(signalNames(), (std::vector<QString>{QStringLiteral("QRDetailAction.copy"), QStringLiteral("QRDetailAction.share"),
                                                   QStringLiteral("QRDetailAction.liveActivity"),
                                                   QStringLiteral("QRDetailAction.saveImage")}));
    EXPECT_EQ(played(Haptics::Feedback::Success), 3);
    EXPECT_EQ(played(Haptics::Feedback::Error), 0);
}

// Where the system says up front that it shows no Live Activities, the row says so at once with the error haptic,
// in place of "Added to Live Activity"; the request still goes out, and its refusal is the console's line.
TEST_F(QRDetailViewTest, LiveActivityWhereNoneCanBeShownSaysSoAtOnce)
{
    // With the activity center disabled, the action shows an unavailability toast instead of the
    // confirmation.
    activities->enabled = false;
    auto view = makeView(QStringLiteral("hello"));
    // Joins the texts of every toast currently presented, so one string shows exactly which toasts
    // are up.
    const auto shownToasts = [&view] {
        QStringList shown;
        for (const screens::ActionResultView *toast : view->toasts())
            if (toast->isPresented())
                shown << toast->text();
        return shown.join(QLatin1String(" | ")).toStdString();
    };

    view->addToLiveActivityAction();
    EXPECT_EQ(shownToasts(), "Live Activities are not available");
    EXPECT_FALSE(view->viewObject()->isPresentedActivityAlert());
    EXPECT_EQ(played(Haptics::Feedback::Error), 1);
    EXPECT_EQ(played(Haptics::Feedback::Success), 0);
    EXPECT_EQ(signalNames(), std::vector<QString>{QStringLiteral("QRDetailAction.liveActivity")});
    // After the pending work runs, nothing is recorded as requested and the console holds the
    // single refusal line.
    sandbox.clock().runPending();
    EXPECT_TRUE(activities->requested.empty());
    EXPECT_EQ(sandbox.consoleLines().join(QLatin1Char('\n')).toStdString(), "Live Activities are not available.");

    // Once it can show them again, the row confirms as before.
    sandbox.clock().advance(screens::ActionResultView::autoHideDelay);
    activities->enabled = true;
    view->addToLiveActivityAction();
    EXPECT_EQ(shownToasts(), "Added to Live Activity");
    EXPECT_EQ(played(Haptics::Feedback::Success), 1);
}

TEST_F(QRDetailViewTest, AToastHidesOneSecondAfterItFirstBecameTrue)
{
    auto view = makeView(QStringLiteral("hello"));
    // The second copy at 0.6 s adds no hide, so the toast hides at 0.6 + 0.4 = 1.0 s, and each
    // copy still plays success.
    view->copyContentAction();
    sandbox.clock().advance(0.6);
    view->copyContentAction(); // still showing: no second hide is scheduled
    EXPECT_TRUE(view->copiedToast()->isPresented());
    sandbox.clock().advance(0.4);
    EXPECT_FALSE(view->viewObject()->isPresentedCopiedAlert());
    EXPECT_FALSE(view->copiedToast()->isPresented());
    EXPECT_EQ(sandbox.clock().pendingCount(), 0);
    EXPECT_EQ(played(Haptics::Feedback::Success), 2);
}

TEST_F(QRDetailViewTest, TwoFailedSavesPlayTheErrorHapticTwice)
{
    // A file where the pictures folder should be: nothing can be written there.
    QFile blocker(sandbox.path() + QStringLiteral("/Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a regular file cannot be a folder, so both saves fail, each with its own error
    // haptic and console line.
    platform::PhotoLibrary::setShared(std::make_shared<platform::FolderPhotoLibrary>(blocker.fileName() + QStringLiteral("/Vellumo")));

    auto view = makeView(QStringLiteral("hello"));
    view->saveImageAction();
    sandbox.clock().runPending();
    view->saveImageAction();
    sandbox.clock().runPending();

    EXPECT_TRUE(view->viewObject()->isPresentedSaveErrorResult());
    EXPECT_EQ(played(Haptics::Feedback::Error), 2);
    EXPECT_EQ(sandbox.consoleLines().size(), 2);
}

TEST_F(QRDetailViewTest, TheExtensionBuildHasNoLiveActivity)
{
    // The extension build offers no Live Activity. The action requests nothing, shows no alert and
    // writes no cached image to the app group.
    auto view = makeView(QStringLiteral("hello"), std::nullopt, false, QRDetailView::Build::Extension);
    EXPECT_FALSE(view->offersLiveActivity());
    view->addToLiveActivityAction();
    sandbox.clock().advance(1);
    EXPECT_TRUE(activities->requested.empty());
    EXPECT_FALSE(view->viewObject()->isPresentedActivityAlert());
    EXPECT_FALSE(QFile::exists(sandbox.appGroup() + QStringLiteral("/activityQRCache.png")));
}

TEST_F(QRDetailViewTest, HeaderHasTwoColumnsOnlyOnAPadOfferingFourHundredPoints)
{
    auto view = makeView(QStringLiteral("hello"));
    QSignalSpy changes(view.get(), &QRDetailView::isTwoColumnHeaderChanged);
    // The phone idiom gives one column at any width. On a pad the cutoff is 400 inclusive, so
    // 399.5 drops back to one column; the spy counts two changes, the idiom switch and the drop.
    view->setAvailableWidth(820);
    EXPECT_FALSE(view->isTwoColumnHeader()); // a phone, however wide

    environment.setUserInterfaceIdiom(platform::Environment::UserInterfaceIdiom::Pad);
    EXPECT_TRUE(view->isTwoColumnHeader());
    view->setAvailableWidth(400);
    EXPECT_TRUE(view->isTwoColumnHeader());
    view->setAvailableWidth(399.5);
    EXPECT_FALSE(view->isTwoColumnHeader());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(QRDetailViewTest, PNGExportStaysInsideThePickedFolder)
{
    const QString folder = sandbox.path() + QStringLiteral("/export");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The title ../a/b becomes the file name ..-a-b.png, with slashes turned into dashes so the
    // file stays in the picked folder; a missing folder saves nothing and shows no success.
    auto view = makeView(QStringLiteral("hello"), QStringLiteral("../a/b"), true);

    view->exportPNG(platform::URL::fromLocalFile(sandbox.path() + QStringLiteral("/missing")));
    EXPECT_FALSE(view->viewObject()->isPresentedSavedResult());

    view->exportPNG(platform::URL::fromLocalFile(folder));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/..-a-b.png")));
    EXPECT_TRUE(view->viewObject()->isPresentedSavedResult());
    EXPECT_FALSE(view->showsExportDocumentPicker());
}

TEST_F(QRDetailViewTest, PNGExportWithoutAnImageReportsTheFailure)
{
    const QString folder = sandbox.path() + QStringLiteral("/export");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto view = makeView(QStringLiteral("hello"), QStringLiteral("card"), true);
    // The same text with a null image: export writes nothing and shows the save error.
    view->viewObject()->setURL(QStringLiteral("hello"), QImage());

    view->exportPNG(platform::URL::fromLocalFile(folder));

    EXPECT_FALSE(view->viewObject()->isPresentedSavedResult());
    EXPECT_TRUE(view->viewObject()->isPresentedSaveErrorResult());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace

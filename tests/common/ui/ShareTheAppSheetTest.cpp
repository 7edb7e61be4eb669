/*
 * Tests the sheet that shares the app's store link: a copy button, a saved image of a code with
 * the app icon in its middle, a share action and a store button. A fixture installs recording
 * haptics, pasteboard, share service and URL opener, plus a photo library that writes into the
 * sandbox. It restores the previous objects in reverse order. makeSheet ties the sheet to a stored
 * bool binding, and setting that binding presents or dismisses the sheet. The sandbox clock,
 * advanced by hand in seconds, drives the sheet's timers and its reopening guard.
 */
#include "common/ui/ShareTheAppSheet.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ShareLink.h"
#include "platform/ui/harness/QmlHarness.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QQuickItem>

#include <gtest/gtest.h>

using WendricCommon::ShareTheAppSheet;
using WendricCommon::ShareTheAppSheetContentView;
using Feedback = platform::Haptics::Feedback;

namespace {

// Every expectation compares against this exact string, so the opener, share service and
// pasteboard must receive it unchanged.
const QString link = QStringLiteral("https://store.wendric.example/app/id6447103825");

// A solid red square, so any red pixel in the composed image can only come from the icon.
QImage redIcon()
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    return icon;
}

class ShareTheAppSheetTest : public ::testing::Test {
protected:
    ShareTheAppSheetTest()
    {
        previousHaptics = platform::Haptics::setShared(haptics);
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousPhotos = platform::PhotoLibrary::setShared(photos);
        previousOpener = platform::URLOpener::setShared(opener);
        previousShares = platform::ShareService::setShared(shares);
    }
    ~ShareTheAppSheetTest() override
    {
        platform::ShareService::setShared(previousShares);
        platform::URLOpener::setShared(previousOpener);
        platform::PhotoLibrary::setShared(previousPhotos);
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::Haptics::setShared(previousHaptics);
    }

    std::unique_ptr<ShareTheAppSheet> makeSheet()
    {
        // The unique_ptr takes ownership of the sheet. The binding and environment are fixture
        // members and outlive it.
        return std::unique_ptr<ShareTheAppSheet>(WendricCommon::shareTheAppSheet(
            *platform::URL::fromString(link), redIcon(), presented, nullptr, &environment, nullptr));
    }

    testing_support::Sandbox sandbox;
    platform::Environment environment;
    platform::Binding<bool> presented = platform::Binding<bool>::stored(false);
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    std::shared_ptr<platform::MemoryPasteboard> pasteboard = std::make_shared<platform::MemoryPasteboard>();
    std::shared_ptr<platform::FolderPhotoLibrary> photos =
        std::make_shared<platform::FolderPhotoLibrary>(sandbox.path() + QStringLiteral("/Pictures/Vellumo"));
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();
    std::shared_ptr<platform::ShareRecorder> shares = std::make_shared<platform::ShareRecorder>();

private:
    std::shared_ptr<platform::Haptics> previousHaptics;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::PhotoLibrary> previousPhotos;
    std::shared_ptr<platform::URLOpener> previousOpener;
    std::shared_ptr<platform::ShareService> previousShares;
};

TEST_F(ShareTheAppSheetTest, ReopeningGuardStaysAnchoredToTheRealDismissal)
{
    auto sheet = makeSheet();
    // This first presentation comes before any dismissal, so there is no guard to refuse it.
    presented.set(true); // right after the screen appeared: never refused
    EXPECT_TRUE(presented.get());
    ASSERT_NE(sheet->content(), nullptr);

    sandbox.clock().advance(3);
    presented.set(false); // dismissed at t
    sandbox.clock().advance(0.3);
    // The guard counts from the last real dismissal: 0.3 s after it, a request is refused and the
    // binding is turned back to false.
    presented.set(true); // t + 0.3: refused at once
    EXPECT_FALSE(presented.get());
    sandbox.clock().advance(0.4);
    // Had the refused try at t + 0.3 restarted the guard, this request at t + 0.7 would fall
    // inside it. It goes through, so the window ends between 0.3 and 0.7 s after the dismissal.
    presented.set(true); // t + 0.7: the refused try did not restart the window
    EXPECT_TRUE(presented.get());
}

TEST_F(ShareTheAppSheetTest, CopyTwiceASecondApartReturnsWithTheFirstTimer)
{
    auto sheet = makeSheet();
    presented.set(true);
    ShareTheAppSheetContentView *content = sheet->content();
    content->copyLink();
    EXPECT_EQ(pasteboard->string(), link);
    EXPECT_EQ(content->copySymbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(haptics->count(Feedback::Success), 1);
    sandbox.clock().advance(1.0);
    // A second copy while the check mark is shown changes nothing visible, so no haptic plays, and
    // it does not push back the first timer.
    content->copyLink();
    EXPECT_EQ(haptics->count(Feedback::Success), 1); // still copied: no change, no feedback
    sandbox.clock().advance(0.5);
    // At 1.5 s after the first tap the symbol returns and a second Success is counted, so the
    // reset plays one too.
    EXPECT_EQ(content->copySymbol(), QStringLiteral("doc.on.doc")); // 1.5 s after the first tap
    EXPECT_EQ(haptics->count(Feedback::Success), 2);
    // The second tap's timer fires at 2.5 s; it finds copied already false and plays nothing.
    sandbox.clock().advance(1.0); // the second timer finds it already back
    EXPECT_FALSE(content->copied());
    EXPECT_EQ(haptics->count(Feedback::Success), 2);
}

TEST_F(ShareTheAppSheetTest, IconSquareInTheMiddleOfTheCode)
{
    // The expected rectangles fit a centred square a fifth of the shorter side. 1000 by 1000 gives
    // a side of 200 at (400, 400), and 1000 by 500 gives 100 at (450, 200). The radius of 40 is a
    // fifth of the 200 side.
    EXPECT_EQ(ShareTheAppSheetContentView::iconRect(QSizeF(1000, 1000)), QRectF(400, 400, 200, 200));
    EXPECT_DOUBLE_EQ(ShareTheAppSheetContentView::iconCornerRadius(QSizeF(1000, 1000)), 40);
    EXPECT_EQ(ShareTheAppSheetContentView::iconRect(QSizeF(1000, 500)), QRectF(450, 200, 100, 100));

    const auto composed = ShareTheAppSheetContentView::makeComposedImage(*platform::URL::fromString(link), redIcon());
    ASSERT_TRUE(composed);
    ASSERT_EQ(composed->size(), QSize(1000, 1000));
    // The icon covers the middle, and (410, 500) lies just inside its left edge. (401, 401) is
    // inside the square but cut away by the rounded corner, and (390, 500) lies outside the
    // square.
    EXPECT_EQ(composed->pixelColor(500, 500), QColor(Qt::red));
    EXPECT_EQ(composed->pixelColor(410, 500), QColor(Qt::red));
    // The rounded corner leaves the code showing.
    EXPECT_NE(composed->pixelColor(401, 401), QColor(Qt::red));
    EXPECT_NE(composed->pixelColor(390, 500), QColor(Qt::red));
}

TEST_F(ShareTheAppSheetTest, SaveShowsTheCheckMarkOnlyWhenWritten)
{
    auto sheet = makeSheet();
    presented.set(true);
    ShareTheAppSheetContentView *content = sheet->content();
    content->saveImage();
    // The save finishes only when pending work runs, so the check mark and haptic are checked
    // after it.
    sandbox.clock().runPending();
    ASSERT_EQ(photos->savedFiles().size(), 1);
    EXPECT_EQ(QImage(photos->savedFiles().first()).size(), QSize(1000, 1000));
    EXPECT_EQ(content->saveSymbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(haptics->count(Feedback::Success), 1);
    // After 1.5 s the save symbol returns to its resting one.
    sandbox.clock().advance(1.5);
    EXPECT_EQ(content->saveSymbol(), QStringLiteral("square.and.arrow.down"));

    // A file where the folder should be: nothing can be written.
    QFile blocker(sandbox.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The next save goes to this replacement library even though the sheet was built earlier.
    platform::PhotoLibrary::setShared(std::make_shared<platform::FolderPhotoLibrary>(blocker.fileName() + QStringLiteral("/Vellumo")));
    const int played = int(haptics->played.size());
    content->saveImage();
    sandbox.clock().runPending();
    EXPECT_FALSE(content->saved());
    // A failed save leaves saved false and plays no haptic; the only trace is a line on the
    // console.
    EXPECT_EQ(int(haptics->played.size()), played);
    ASSERT_FALSE(sandbox.consoleLines().isEmpty());
    EXPECT_TRUE(sandbox.consoleLines().last().startsWith(QStringLiteral("No permission to save photos")));
}

TEST_F(ShareTheAppSheetTest, StoreAndShareButtonsAndANewPresentationStartsAfresh)
{
    auto sheet = makeSheet();
    presented.set(true);
    ShareTheAppSheetContentView *first = sheet->content();
    // openStore and share both hand over the link itself.
    first->openStore();
    first->share();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), link);
    EXPECT_EQ(shares->items, std::vector<QString>{link});
    first->copyLink();
    // The sheet's presentation asks for the medium height alone and shows the drag indicator.
    EXPECT_EQ(first->presentation()->detents(), QStringList{platform::PresentationOptions::medium});
    EXPECT_TRUE(first->presentation()->dragIndicatorShown());

    presented.set(false);
    // One second after the dismissal lies outside the reopening guard. This presentation therefore
    // goes through and builds a new content view without the copied state set above.
    sandbox.clock().advance(1);
    presented.set(true);
    EXPECT_NE(sheet->content(), first);
    EXPECT_FALSE(sheet->content()->copied());
}

TEST_F(ShareTheAppSheetTest, QmlButtonsReachTheContent)
{
    auto sheet = makeSheet();
    qml_testing::QmlHarness harness;
    // The sheet and environment come in as required properties, and the caller's backgroundView
    // component must show up in the loaded scene.
    QObject *root = harness.loadInline(R"(
import QtQuick
import Vellumo.Common
Item {
    id: host
    required property QtObject sheet
    required property QtObject environment
    ShareTheAppSheet {
        environment: host.environment
        sheet: host.sheet
        backgroundView: Component { Rectangle { objectName: "callerBackground"; color: "pink" } }
    }
}
)",
                                       {{"sheet", QVariant::fromValue<QObject *>(sheet.get())},
                                        {"environment", QVariant::fromValue<QObject *>(&environment)}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    presented.set(true);
    harness.settle();
    ASSERT_NE(harness.find<QQuickItem>(QStringLiteral("callerBackground")), nullptr);
    auto *code = harness.find<QQuickItem>(QStringLiteral("shareTheAppCode"));
    ASSERT_NE(code, nullptr);
    // The code shown on screen is the same image the content view composed.
    EXPECT_EQ(code->property("image").value<QImage>(), sheet->content()->composedImage());

    // Each button is found by object name and clicked, reaching the same content actions as the
    // direct calls in the other tests.
    harness.click(harness.find<QQuickItem>(QStringLiteral("shareTheAppCopy")));
    EXPECT_EQ(pasteboard->string(), link);
    harness.click(harness.find<QQuickItem>(QStringLiteral("shareTheAppSave")));
    sandbox.clock().runPending();
    EXPECT_EQ(photos->savedFiles().size(), 1);
    harness.click(harness.find<QQuickItem>(QStringLiteral("shareTheAppShare")));
    EXPECT_EQ(shares->items.size(), 1u);
    harness.click(harness.find<QQuickItem>(QStringLiteral("shareTheAppStore")));
    EXPECT_EQ(opener->opened.size(), 1u);

    // Closed by the user: the binding hears of it.
    harness.key(Qt::Key_Escape);
    EXPECT_FALSE(presented.get());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace

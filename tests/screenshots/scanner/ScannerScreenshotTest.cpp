#include "screenshots/support/MainScreenShots.h"

#include "app/scanner/CameraStandIns.h"

#include "app/importbar/TopButtonsView.h"
#include "app/main/ContentView.h"
#include "app/scanner/ScanQRViewController.h"
#include "app/scanner/ScanViewRepresentable.h"

#include <QPainter>

using screenshots::MainScreenShots;

namespace {

// The scanner sheet as the import bar's camera button opens it, over a camera of pictures: black, the camera's
// picture, the overlay and the sheet's drag indicator.
class ScannerScreenshot : public MainScreenShots, protected scanner_tests::CameraStandIns {
protected:
    ~ScannerScreenshot() override { screen.reset(); }

    void openScanner()
    {
        open();
        screen->click(item(QStringLiteral("scanButton")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("scannerSheet")));
    }
    QQuickItem *inScanner(const QString &name) const { return screen->inSheet(QStringLiteral("scannerSheet"), name); }
};

// A street seen through the camera (no code in it, so the scanner stays open for the picture).
TEST_F(ScannerScreenshot, CameraPicture)
{
    openScanner();
    QImage picture(720, 1280, QImage::Format_RGB32);
    picture.fill(QColor(120, 124, 118));
    QPainter(&picture).fillRect(0, 700, 720, 580, QColor(60, 64, 70));
    // Frames until one has reached the picture.
    ASSERT_TRUE(screen->waitUntil([&] {
        app::ScanViewRepresentable *view = screen->content().topButtons()->scanView();
        app::ScanQRViewController *controller = view ? view->controller() : nullptr;
        platform::VideoPreviewLayer *preview = controller ? controller->videoPreviewLayer() : nullptr;
        if (preview && preview->framesShown() > 0)
            return true;
        device->deliverImage(picture);
        return false;
    }));
    shoot(QStringLiteral("scanner-camera"), [&](const QImage &image) {
        EXPECT_TRUE(screenshots::drawsIndicator(image, inScanner(QStringLiteral("sheetDragIndicator"))));
        EXPECT_TRUE(screenshots::drawsSomething(image, inScanner(QStringLiteral("hintText"))));
        // The camera's picture fills the sheet: beside the viewfinder it is not the black behind it. (The software
        // renderer draws no video.)
        const QQuickItem *viewfinder = inScanner(QStringLiteral("viewfinder"));
        ASSERT_NE(viewfinder, nullptr);
        const QPointF beside = viewfinder->mapToScene(QPointF(-20, -20));
        if (screenshots::rendersEffects()) {
            EXPECT_GT(screenshots::distance(screenshots::colourAt(image, beside), Qt::black), 40);
        }
    });
    EXPECT_TRUE(screen->content().topButtons()->isPresentingScanner());
}

TEST_F(ScannerScreenshot, PermissionDenied)
{
    cameras->status = platform::AuthorizationStatus::Denied;
    openScanner();
    shoot(QStringLiteral("scanner-permission-denied"), [&](const QImage &image) {
        EXPECT_TRUE(screenshots::drawsIndicator(image, inScanner(QStringLiteral("sheetDragIndicator"))));
        EXPECT_TRUE(screenshots::drawsSomething(image, inScanner(QStringLiteral("permissionText"))));
    });
}

} // namespace

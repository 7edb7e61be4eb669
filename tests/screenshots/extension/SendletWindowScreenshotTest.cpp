/*
 * Screenshot of the sendlet's detail sheet, run inside the test process rather than as a separate
 * program, so the test can raise the Copied toast through the sendlet's own objects. The test
 * starts the sendlet with a text and waits in turn for the window, the sheet and the toast,
 * running the sandbox clock's pending work on every poll. Only then does it grab the window, once
 * for each colour scheme.
 */
#include "app/services/ServicesFixture.h"
#include "screenshots/support/Screenshots.h"

#include "extension/ActionContentView.h"
#include "extension/ActionLoader.h"
#include "extension/Sendlet.h"
#include "platform/ui/harness/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace {

// Sendlet's own window in this process, where a test can reach its objects: the detail sheet as the extension
// builds it, with its "Copied" toast.
class SendletWindowScreenshot : public ServicesTest {
protected:
    // Searches the item tree under the window's content item by object name, and returns null when
    // nothing matches.
    QQuickItem *named(const QString &name) const
    {
        return qml_testing::QmlHarness::findItem(sendlet.window()->contentItem(), name);
    }

    // A fixture member, so it is built after the ServicesTest base and lives for the whole test.
    extension::Sendlet sendlet;
};

TEST_F(SendletWindowScreenshot, TheDetailSheetWithItsCopiedToast)
{
    ASSERT_TRUE(sendlet.start({"--text", "WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sendlet.window()));
    // Polls for up to 20 seconds; each poll first runs the pending clock work, so that timers
    // driven by the sandbox clock fire.
    const auto waitFor = [this](const std::function<bool()> &condition) {
        return QTest::qWaitFor([&] {
            sandbox.clock().runPending();
            return condition();
        }, 20000);
    };
    ASSERT_TRUE(waitFor([this] {
        // The sheet may be a QObject child of the window or may sit only in the item tree, so both
        // lookups are tried.
        QObject *sheet = sendlet.window()->findChild<QObject *>(QStringLiteral("detailSheet"));
        sheet = sheet ? sheet : qml_testing::QmlHarness::findInItemTree(sendlet.window()->contentItem(),
                                                                       QStringLiteral("detailSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    // Raises the Copied toast through the detail view's view object.
    sendlet.loader()->contentView()->detailView()->viewObject()->setIsPresentedCopiedAlert(true);
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QQuickItem *toast = named(QStringLiteral("toast0"));
        card = toast ? toast->findChild<QQuickItem *>(QStringLiteral("toastCard")) : nullptr;
        return card && card->opacity() == 1;
    }));
    // The toast and the sheet stay up while the scheme changes, so both pictures show the same
    // state.
    for (const auto scheme : {platform::Environment::ColorScheme::Light, platform::Environment::ColorScheme::Dark}) {
        sendlet.environment()->setColorScheme(scheme);
        // The image from this first grab is dropped; only the second grab is saved and checked.
        sendlet.window()->grabWindow();
        const QImage image = sendlet.window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString file = screenshots::outputFolder() + QStringLiteral("/detail-extension-%1.png")
                                                               .arg(scheme == platform::Environment::ColorScheme::Dark
                                                                        ? QStringLiteral("dark")
                                                                        : QStringLiteral("light"));
        EXPECT_TRUE(image.save(file));
        EXPECT_TRUE(screenshots::drawsSomething(image, card));
        EXPECT_TRUE(screenshots::drawsSomething(image, named(QStringLiteral("qrImage")), 150));
        EXPECT_TRUE(screenshots::drawsIndicator(image, named(QStringLiteral("sheetDragIndicator"))));
    }
}

} // namespace

/*
 * Checks how view controllers are presented over the application's window: an activity sheet, a
 * browser page, the feedback mail and the review request. A fixture replaces the process-wide URL
 * opener, pasteboard and review requester with recording objects and points the system data and
 * config folders into the sandbox. It also fixes the device strings and restores all of these when
 * each test ends. QML windows come from a harness. Actions that finish later run only when the
 * sandbox clock drains its pending work, so several checks come in pairs around that step.
 */
#include "common/ui/MFMailComposeViewControllerWrapper.h"
#include "common/ui/UIViewControllerWrapper.h"
#include "platform/runtime/Device.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ReviewRequester.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/harness/QmlHarness.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

using WendricCommon::UIViewControllerWrapper;

namespace {

// A window as the application shows it, with a sheet already up.
const char *sheetOverWindow = R"(
import QtQuick
import QtQuick.Controls
import Vellumo.Platform
Item {
    id: host
    required property QtObject environment
    Sheet {
        objectName: "alreadyShown"
        environment: host.environment
        isPresented: true
        Rectangle { anchors.fill: parent; color: "orange" }
    }
}
)";

class PresentationTest : public ::testing::Test {
protected:
    // All members are built before this body runs, so the recorders exist when they are installed.
    // Each setter returns the object it replaces, and that object is kept for the destructor.
    PresentationTest()
    {
        previousOpener = platform::URLOpener::setShared(opener);
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousReviews = platform::ReviewRequester::setShared(reviews);
        // Only the sandbox's application folders count.
        QDir().mkpath(sandbox.path() + QStringLiteral("/data/applications"));
        platform::UIDevice::setFixedValues(QStringLiteral("x86_64"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    }
    // Undoes the constructor in reverse order and clears the fixed device values, so no later test
    // sees this fixture's objects.
    ~PresentationTest() override
    {
        platform::UIDevice::setFixedValues({}, {});
        platform::ReviewRequester::setShared(previousReviews);
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::URLOpener::setShared(previousOpener);
    }

    // Creates any missing parent folders first. A failed ASSERT returns from this helper only, so
    // the calling test goes on unless it checks for fatal failures itself.
    void writeFile(const QString &relativePath, const QByteArray &text)
    {
        const QString path = sandbox.path() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Must stay declared before the ScopedEnv members, which read its path in their initialisers.
    // Members are built in declaration order, so moving it below them would read a sandbox not yet
    // made.
    testing_support::Sandbox sandbox;
    // For the fixture's lifetime, the system-wide data and config lookup folders point into the
    // sandbox.
    testing_support::ScopedEnv dataDirs{"XDG_DATA_DIRS", sandbox.path() + QStringLiteral("/system-data")};
    testing_support::ScopedEnv configDirs{"XDG_CONFIG_DIRS", sandbox.path() + QStringLiteral("/system-config")};
    platform::Environment environment;
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();
    std::shared_ptr<platform::MemoryPasteboard> pasteboard = std::make_shared<platform::MemoryPasteboard>();
    std::shared_ptr<platform::ReviewRequester> reviews = std::make_shared<platform::ReviewRequester>();

private:
    std::shared_ptr<platform::URLOpener> previousOpener;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::ReviewRequester> previousReviews;
};

TEST_F(PresentationTest, WithoutAWindowNothingIsPresented)
{
    QPointer<platform::UIViewController> controller = new platform::SFSafariViewController(
        *platform::URL::fromString(QStringLiteral("https://www.qt.io/")));
    // With no window shown there is nowhere to present. The controller is deleted, which the
    // QPointer reports as null, and the opener is never asked to open the page.
    UIViewControllerWrapper::present(controller);
    EXPECT_TRUE(controller.isNull());
    EXPECT_TRUE(opener->opened.empty());
    UIViewControllerWrapper::presentReviewAlert();
    EXPECT_EQ(reviews->requestCount(), 0);
}

TEST_F(PresentationTest, PresentsOnTopOfTheSheetAlreadyShown)
{
    qml_testing::QmlHarness harness;
    ASSERT_NE(harness.loadInline(sheetOverWindow, {{"environment", QVariant::fromValue<QObject *>(&environment)}}), nullptr)
        << harness.errors().join('\n').toStdString();
    // Connects the harness window to the same environment the already shown sheet uses.
    platform::UIWindow::forWindow(&harness.view())->setEnvironment(&environment);

    const QString file = sandbox.path() + QStringLiteral("/exported_data.csv");
    writeFile(QStringLiteral("exported_data.csv"), "Title,URL\n");
    auto *sheet = new platform::UIActivityViewController(platform::URL::fromLocalFile(file));
    UIViewControllerWrapper::present(sheet);
    harness.settle();
    // topViewController returns the newest controller, the activity sheet, not the sheet the QML
    // presented earlier.
    EXPECT_EQ(UIViewControllerWrapper::topViewController(), sheet);

    // A click on its copy row reaches it, not the sheet below.
    auto *copy = harness.find<QQuickItem>(QStringLiteral("shareCopy"));
    ASSERT_NE(copy, nullptr);
    harness.click(copy);
    // The copy row puts the file's URL, not its contents, on the pasteboard and then closes the
    // activity sheet, while the sheet below stays open.
    ASSERT_TRUE(pasteboard->url().has_value());
    EXPECT_EQ(pasteboard->url()->toLocalFile(), file);
    EXPECT_EQ(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr); // closed
    EXPECT_TRUE(harness.find<QObject>(QStringLiteral("alreadyShown"))->property("opened").toBool());

    UIViewControllerWrapper::presentReviewAlert();
    // With a window present, the review request now goes through and is counted once.
    EXPECT_EQ(reviews->requestCount(), 1);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(PresentationTest, SaveAsCopiesTheSharedFile)
{
    writeFile(QStringLiteral("exported_data.csv"), "Title,URL\nA,b\n");
    platform::UIActivityViewController sheet(platform::URL::fromLocalFile(sandbox.path() + QStringLiteral("/exported_data.csv")));
    const QString target = sandbox.path() + QStringLiteral("/Documents/copy.csv");
    QDir().mkpath(sandbox.path() + QStringLiteral("/Documents"));
    // saveItem takes a file URL string here, and the copy's bytes must match the source exactly.
    // The last call aims into a folder that does not exist and must report false.
    EXPECT_TRUE(sheet.saveItem(QUrl::fromLocalFile(target).toString()));
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("Title,URL\nA,b\n"));
    EXPECT_FALSE(sheet.saveItem(sandbox.path() + QStringLiteral("/missing folder/copy.csv")));
}

TEST_F(PresentationTest, BrowserPageOpensAndTheControllerCloses)
{
    qml_testing::QmlHarness harness;
    UIViewControllerWrapper::presentSafariFor(*platform::URL::fromString(QStringLiteral("https://github.com/zxing-cpp/zxing-cpp")));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), QStringLiteral("https://github.com/zxing-cpp/zxing-cpp"));
    // The controller stays presented until the pending work runs; after that it has closed itself.
    EXPECT_NE(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr);
    sandbox.clock().runPending();
    EXPECT_EQ(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr);
}

TEST_F(PresentationTest, FeedbackMailGoesToTheMailProgramOnlyWhereThereIsOne)
{
    qml_testing::QmlHarness harness;
    WendricCommon::MFMailComposeViewControllerWrapper mail;
    // No file declares a mailto handler yet, so show() neither opens a URL nor presents anything.
    mail.show();
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr);

    // A desktop entry that lists x-scheme-handler/mailto among its MIME types is enough to count
    // as a mail program.
    writeFile(QStringLiteral("data/applications/mailer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Mailer\nExec=mailer %u\nMimeType=text/plain;x-scheme-handler/mailto;\n");
    mail.show();
    ASSERT_EQ(opener->opened.size(), 1u);
    // The test program carries no bundle information: name, version and build read "Error".
    EXPECT_EQ(opener->opened[0].absoluteString(),
              QStringLiteral("mailto:feedback@pallomar.example?subject=Error%20Feedback&body=%F0%9F%A5%B3%20Ver.%20Error%28Error%29"
                             "%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%2Cx86_64"));
    // body() gives the plain text that the URL carries encoded; its device part comes from the
    // values fixed in the fixture.
    EXPECT_EQ(WendricCommon::MFMailComposeViewControllerWrapper::body(),
              QStringLiteral("🥳 Ver. Error(Error) Debian GNU/Linux 12 (bookworm),x86_64"));
    // Two rounds are needed: the first delivers the opener's answer, the second lets the composer
    // close.
    sandbox.clock().runPending(); // the desktop's answer, then the composer closes
    sandbox.clock().runPending();
    EXPECT_EQ(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr);

    // Refused by the desktop: it closes just the same.
    opener->answer = false;
    mail.show();
    sandbox.clock().runPending();
    sandbox.clock().runPending();
    EXPECT_EQ(UIViewControllerWrapper::topViewController()->presentingViewController(), nullptr);
}

TEST_F(PresentationTest, MailHandlerFromAnyOfTheDesktopsFiles)
{
    const QString scheme = QStringLiteral("mailto");
    EXPECT_FALSE(platform::desktopHasHandlerForScheme(scheme));
    struct Case {
        const char *file;
        QByteArray text;
    };
    const Case cases[] = {
        {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=mailer.desktop\n"},
        {"system-data/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/mailto=mailer.desktop;\n"},
        {"system-data/applications/mailer.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/mailto;\n"},
    };
    // Each file is removed before the next case, so every case proves that this one file alone is
    // enough. The irc check shows that only the named scheme matches.
    for (const Case &c : cases) {
        writeFile(QString::fromLatin1(c.file), c.text);
        EXPECT_TRUE(platform::desktopHasHandlerForScheme(scheme)) << c.file;
        EXPECT_FALSE(platform::desktopHasHandlerForScheme(QStringLiteral("irc"))) << c.file;
        QFile::remove(sandbox.path() + QLatin1Char('/') + QString::fromLatin1(c.file));
    }
    // Another group's line is no association.
    writeFile(QStringLiteral("config/mimeapps.list"), "[Removed Associations]\nx-scheme-handler/mailto=mailer.desktop\n");
    // Only the groups used in the cases above count; the same line under Removed Associations
    // leaves the scheme unhandled.
    EXPECT_FALSE(platform::desktopHasHandlerForScheme(scheme));
}

} // namespace

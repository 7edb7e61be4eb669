/*
 * Drives the whole application in the sandbox with recorders for URL opening, analytics and the
 * review prompt. It covers launch, scene-phase changes, quick actions and URL routing. The opener
 * notes how many watch pushes were delivered at each open, so the order of the watch push and a
 * quick action can be checked. Scene phases control several effects. Activation counts toward the
 * review prompt and reloads changes made by other programs. Going to the background dismisses
 * presented sheets and dialogs, but Inactive alone does not. One test runs the separate intents
 * program against the same app group to show another process's writes.
 */
#include "app/services/ServicesFixture.h"

#include "app/ApplicationURLOpener.h"
#include "app/VellumoApp.h"
#include "app/main/ContentView.h"
#include "platform/services/Analytics.h"
#include "platform/services/URLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ModelContainer.h"
#include "platform/ui/PresentedContent.h"
#include "platform/ui/harness/QmlHarness.h"
#include "records/UsageAnalytics.h"
#include "support/QtLeaksIgnored.h"

#include "common/qr/QRToolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QQuickItem>

using namespace records;

namespace {

using Phase = platform::Environment::ScenePhase;

// Opens URLs by recording them together with the number of watch pushes made before.
class OrderingOpener : public platform::URLOpener {
public:
    // Holds a reference to the fixture's watch recorder, which must outlive this opener.
    explicit OrderingOpener(platform::WatchSessionRecorder &watch)
        : m_watch(watch)
    {
    }
    void open(const platform::URL &url, Completion) override
    {
        // The completion is never called; only the URL and the current count of delivered watch
        // pushes are kept.
        opened.push_back({url.absoluteString(), m_watch.delivered.size()});
    }
    std::vector<std::pair<QString, size_t>> opened;

private:
    platform::WatchSessionRecorder &m_watch;
};

class VellumoAppTest : public ServicesTest {
protected:
    // Installs the recorders as the shared opener and analytics client, keeping the previous ones
    // to restore. It also counts review requests and pairs the watch. The watch folder is created
    // in the app group before any launch can push to it.
    VellumoAppTest()
        : opener(std::make_shared<OrderingOpener>(*watch))
        , analytics(std::make_shared<platform::AnalyticsRecorder>())
    {
        previousOpener = platform::URLOpener::setShared(opener);
        previousAnalytics = platform::Analytics::setClient(analytics);
        environment.setRequestReviewAction([this] { ++reviewRequests; });
        watch->paired = true;
        QDir().mkpath(sandbox.appGroup() + "/watch");
    }
    // The application is destroyed first, so it no longer uses the shared opener and analytics
    // client when the previous ones are put back.
    ~VellumoAppTest() override
    {
        application.reset();
        platform::URLOpener::setShared(previousOpener);
        platform::Analytics::setClient(previousAnalytics);
    }

    // The optional shortcut is passed as a cold-start quick action. The returned reference stays
    // valid until the next launch or fixture teardown.
    app::VellumoApp &launch(std::optional<QString> shortcut = std::nullopt)
    {
        application = std::make_unique<app::VellumoApp>(&environment);
        application->launch({true, shortcut}, &main());
        return *application;
    }
    void activate()
    {
        // Passing through Inactive makes Active a change even when the scene is already active.
        environment.setScenePhase(Phase::Inactive);
        environment.setScenePhase(Phase::Active);
    }

    platform::Environment environment;
    std::shared_ptr<OrderingOpener> opener;
    std::shared_ptr<platform::AnalyticsRecorder> analytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::unique_ptr<app::VellumoApp> application;
    int reviewRequests = 0;
};

TEST_F(VellumoAppTest, StartingConfiguresAnalyticsWithTheSharedIdentifierAndSendsNothing)
{
    launch();
    ASSERT_EQ(analytics->appIDs.size(), 1u);
    EXPECT_EQ(analytics->appIDs[0], analyticsAppID);
    // The identifier has 36 characters, and launching configures analytics once without sending
    // any event.
    EXPECT_EQ(analyticsAppID.size(), 36);
    EXPECT_TRUE(analytics->sent.empty());
    EXPECT_EQ(application->appDelegate().configurationForConnectingSceneSession("windowApplication").name,
              QStringLiteral("Custom Configuration"));
}

TEST_F(VellumoAppTest, TheReviewIsRequestedWhenTheCountReadsTenFiftyOrAHundred)
{
    launch();
    struct Case {
        qint64 before;
        bool requests;
    };
    // The check reads the stored count before it is incremented. So 9 becomes 10 without a
    // request, while 10 becomes 11 with one, and likewise 100 but not 49 or 101.
    for (const Case c : {Case{9, false}, Case{10, true}, Case{49, false}, Case{100, true}, Case{101, false}}) {
        platform::UserDefaults::standard().set(c.before, app::VellumoApp::reviewRequestedCountKey);
        reviewRequests = 0;
        activate();
        EXPECT_EQ(reviewRequests, c.requests ? 1 : 0) << c.before;
        EXPECT_EQ(application->reviewRequestedCount(), c.before + 1);
    }
    // Inactive and background count nothing.
    environment.setScenePhase(Phase::Background);
    environment.setScenePhase(Phase::Inactive);
    // The last case left 101 + 1 = 102, and the Background and Inactive phases do not raise it.
    EXPECT_EQ(application->reviewRequestedCount(), 102);
}

TEST_F(VellumoAppTest, AColdStartQuickActionOpensItsURLAfterTheWatchPush)
{
    launch(QStringLiteral("PasteAction"));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].first, QStringLiteral("vellumo://paste"));
    EXPECT_EQ(opener->opened[0].second, 1u);
}

TEST_F(VellumoAppTest, QuickActionsWhileRunningMatchTheirTypeExactly)
{
    // The lowercase "scanAction" matches no type, so the cold start opens nothing.
    launch(QStringLiteral("scanAction"));
    EXPECT_TRUE(opener->opened.empty());
    auto &scene = application->sceneDelegate();
    for (const char *type : {"ScanAction", "ScanImageAction", "PasteAction", "SCANACTION", "Paste", ""})
        scene.performActionForShortcutItem(QString::fromLatin1(type));
    std::vector<QString> urls;
    for (const auto &entry : opener->opened)
        urls.push_back(entry.first);
    // Only exact, case-sensitive type names map to URLs; "SCANACTION", "Paste" and the empty type
    // open nothing.
    EXPECT_EQ(urls, (std::vector<QString>{"vellumo://scan", "vellumo://scanImage", "vellumo://paste"}));
}

TEST_F(VellumoAppTest, TheApplicationsOwnURLsComeBackToItsWindowOthersGoToTheDesktop)
{
    launch();
    auto desktop = std::make_shared<platform::URLOpenerRecorder>();
    std::vector<QString> delivered;
    app::ApplicationURLOpener own([&](const platform::URL &url) { delivered.push_back(url.absoluteString()); },
                                  desktop);
    own.open(*platform::URL::fromString("vellumo://scan"), {});
    own.open(*platform::URL::fromString("https://example.org"), {});
    // The application's own URLs are delivered on a later clock turn, while others go to the
    // desktop opener at once.
    EXPECT_TRUE(delivered.empty());
    sandbox.clock().runPending();
    EXPECT_EQ(delivered, std::vector<QString>{"vellumo://scan"});
    ASSERT_EQ(desktop->opened.size(), 1u);

    // The openAfterScan query both presents the scanner and sets the flag on the top buttons.
    application->receiveURL(*platform::URL::fromString("vellumo://scan?openAfterScan=true"));
    EXPECT_TRUE(application->contentView()->topButtons()->isPresentingScanner());
    EXPECT_TRUE(application->contentView()->topButtons()->openAfterScan());
}

TEST_F(VellumoAppTest, ASaveStartsTheAfterSaveRefresh)
{
    launch();
    const int before = platform::WidgetCenter::shared().reloadCount();
    addHistory("saved");
    main().save();
    // The refresh after a save is deferred, so the clock must pass 0.1 seconds before the widget
    // reload is counted.
    sandbox.clock().advance(0.1);
    sandbox.clock().runPending();
    EXPECT_EQ(platform::WidgetCenter::shared().reloadCount(), before + 1);
}

TEST_F(VellumoAppTest, AnotherProgramsChangesShowWhenTheWindowBecomesActiveAgain)
{
    launch();
    environment.setScenePhase(Phase::Active);
    app::ContentView *content = application->contentView();
    sandbox.clock().runPending();
    ASSERT_TRUE(content->bothEmpty());

    // The intents program scans an image into the same store.
    const QString image = sandbox.path() + "/code.png";
    ASSERT_TRUE(WendricCommon::QRToolkit::generateFrom(QStringLiteral("from elsewhere"), 300)->save(image));
    QProcess intents;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process gets the same app group and sandboxed config and data folders, so it
    // writes into this test's store.
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    intents.setProcessEnvironment(env);
    intents.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo-intents"),
                  {"run", "Scan QR Code from Image", "--image", image});
    ASSERT_TRUE(intents.waitForFinished(30000));
    ASSERT_EQ(intents.exitCode(), 0) << intents.readAllStandardError().toStdString();
    environment.setScenePhase(Phase::Background);
    sandbox.clock().runPending();
    // In the background the window does not pick up the new entry; it appears only after
    // activation.
    EXPECT_TRUE(content->bothEmpty());
    activate();
    sandbox.clock().runPending();
    EXPECT_FALSE(content->bothEmpty());
}

TEST_F(VellumoAppTest, GoingToTheBackgroundClosesEveryPresentedSheet)
{
    launch();
    app::ContentView *content = application->contentView();
    qml_testing::QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ContentView.qml"), {{"object", QVariant::fromValue(content)}}), nullptr)
        << harness.errors().join('\n').toStdString();
    // Dismissal goes through the harness's view, so the QML sheets close along with the content
    // flags.
    application->setDismissPresented([&] { platform::dismissPresentedContent(&harness.view()); });

    auto *settingsSheet = harness.find<QObject>(QStringLiteral("settingsSheet"));
    auto *scannerSheet = harness.find<QObject>(QStringLiteral("scannerSheet"));
    ASSERT_TRUE(settingsSheet && scannerSheet);
    content->setIsPresentingSettings(true);
    harness.settle();
    ASSERT_TRUE(settingsSheet->property("visible").toBool());
    environment.setScenePhase(Phase::Background);
    harness.settle();
    EXPECT_FALSE(content->isPresentingSettings());
    EXPECT_FALSE(settingsSheet->property("visible").toBool());

    environment.setScenePhase(Phase::Active);
    application->receiveURL(*platform::URL::fromString("vellumo://scan?openAfterScan=true"));
    harness.settle();
    ASSERT_TRUE(scannerSheet->property("visible").toBool());
    environment.setScenePhase(Phase::Inactive);
    harness.settle();
    // Inactive leaves the scanner open; only Background closes it and clears openAfterScan.
    EXPECT_TRUE(scannerSheet->property("visible").toBool());
    environment.setScenePhase(Phase::Background);
    harness.settle();
    EXPECT_FALSE(content->topButtons()->isPresentingScanner());
    EXPECT_FALSE(content->topButtons()->openAfterScan());
    EXPECT_FALSE(scannerSheet->property("visible").toBool());

    // The image dialog too, as cancelled.
    environment.setScenePhase(Phase::Active);
    // Ignores leaks from Qt's own file dialog for the rest of the test.
    testing_support::QtLeaksIgnored qtDialog;
    application->receiveURL(*platform::URL::fromString("vellumo://scanImage"));
    harness.settle();
    ASSERT_NE(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()), nullptr);
    environment.setScenePhase(Phase::Background);
    harness.settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The modal file dialog is closed as if cancelled, and the image picker flag is cleared.
    EXPECT_FALSE(content->topButtons()->isPresentedImagePicker());
}

} // namespace

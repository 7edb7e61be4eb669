/*
 * Drives the extension's QML views through a test harness and Sendlet's own window, then checks
 * what reaches the store, when the request closes and how the program ends. ExtensionQml builds an
 * ActionContentView whose close callback counts into `closes` and whose link handler always
 * returns true. The tests pass that view, or an ActionLoader, to a QML file as a context property,
 * click items by object name and advance the sandbox clock. SendletWindowTest starts a Sendlet
 * from command-line arguments and pumps the sandbox clock and the harness together, because loads
 * and the no-content alert wait on that clock while pictures are read on workers. Keyboard tests
 * activate the window before sending keys.
 */
#include "ExtensionFixture.h"

#include "extension/ActionContentView.h"
#include "extension/ActionLoader.h"
#include "extension/Sendlet.h"

#include "platform/ui/harness/QmlHarness.h"
#include "platform/ui/UniformTypes.h"
#include "platform/ui/WindowObjects.h"

#include <QClipboard>
#include <QDropEvent>
#include <QKeySequence>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

using namespace records;

using extension::ActionContentView;
using extension::ActionLoader;
using extension::Sendlet;
using namespace extension_tests;
using qml_testing::QmlHarness;

namespace {

class ExtensionQml : public ExtensionTest {
protected:
    // A missing item records a non-fatal failure that names it, but null is still returned, so a
    // caller that dereferences the result directly relies on the item existing.
    static QQuickItem *item(QmlHarness &harness, const char *name)
    {
        auto *found = harness.find<QQuickItem>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::unique_ptr<ActionContentView> share(const QString &text)
    {
        // The first callback counts closes, so a test can tell whether the request ended. The
        // second accepts every link.
        return std::make_unique<ActionContentView>(
            text, [this] { ++closes; }, [](const platform::URL &) { return true; }, &environment);
    }

    // Every view and loader gets this by address. Test locals are destroyed before fixture
    // members, so it outlives them.
    platform::Environment environment;
    int closes = 0;
};

TEST_F(ExtensionQml, TheSheetShowsTheCodeTakesAFavouriteAndClosesTheRequestWhenPulledAway)
{
    auto view = share("https://orvanek.example/visitors");
    QmlHarness harness;
    ASSERT_NE(harness.load("ActionContentView.qml", {{"view", QVariant::fromValue<QObject *>(view.get())}}), nullptr)
        << harness.errors().join('\n').toStdString();
    EXPECT_TRUE(view->isShowingSheet());
    ASSERT_NE(item(harness, "codeText"), nullptr);
    EXPECT_FALSE(item(harness, "liveActivityRow")->isVisible());
    EXPECT_TRUE(item(harness, "sheetDragIndicator")->isVisible());

    // The favourite row opens an alert with a title field.
    harness.click(item(harness, "favoriteRow"));
    auto *field = item(harness, "alertTextField");
    field->setProperty("text", QStringLiteral("Visitors"));
    // Setting `text` alone does not emit `textEdited`, so the signal is invoked by hand for the
    // view to take the typed title.
    QMetaObject::invokeMethod(field, "textEdited");
    harness.click(item(harness, "alertButton1"));
    // savedURLs reads through a fresh context, so this passes only once the favourite was saved,
    // not merely inserted.
    EXPECT_EQ(savedURLs<Favorite>(), QStringList{"https://orvanek.example/visitors"});
    EXPECT_TRUE(savedURLs<History>().isEmpty());
    EXPECT_EQ(item(harness, "titleText")->property("text").toString(), "Visitors");
    // Taking a favourite leaves the request open. Only pulling the sheet away ends it.
    EXPECT_EQ(closes, 0);

    // A press on the dimmed strip above the sheet closes it, and with it the request.
    harness.clickAt(QPoint(195, 4));
    EXPECT_FALSE(view->isShowingSheet());
    EXPECT_EQ(closes, 1);
    // Any QML warning raised during the run lands in errors().
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(ExtensionQml, TheNoContentAlertComesAfterItsPauseAndOKEndsTheRequest)
{
    // A request with no attachments, so nothing can be found.
    auto context = request({});
    ActionLoader loader(context, &environment);
    QmlHarness harness;
    ASSERT_NE(harness.load("ActionLoader.qml", {{"loader", QVariant::fromValue<QObject *>(&loader)}}), nullptr)
        << harness.errors().join('\n').toStdString();
    loader.viewDidLoad();
    // The alert is built but hidden at 0.2 s and visible at 0.3 s, so its pause ends between the
    // two on the sandbox clock.
    sandbox.clock().advance(0.2);
    harness.settle();
    ASSERT_NE(harness.find("noContentAlert"), nullptr);
    EXPECT_FALSE(harness.find("noContentAlert")->property("visible").toBool());
    sandbox.clock().advance(0.1);
    harness.settle();
    ASSERT_TRUE(harness.find("noContentAlert")->property("visible").toBool());
    EXPECT_EQ(item(harness, "alertTitle")->property("text").toString(), "No content was found.");
    // The alert alone does not complete the request. Only its OK button does.
    EXPECT_FALSE(context->isCompleted());
    harness.click(item(harness, "alertButton0"));
    EXPECT_TRUE(context->isCompleted());
    EXPECT_FALSE(loader.isPresentedNoContentAlert());
}

TEST_F(ExtensionQml, TheLoaderHostsTheContentViewOnceItFoundAText)
{
    ActionLoader loader(request({attachment({platform::UTType::plainText}, QString("hello"))}), &environment);
    QmlHarness harness;
    ASSERT_NE(harness.load("ActionLoader.qml", {{"loader", QVariant::fromValue<QObject *>(&loader)}}), nullptr);
    loader.viewDidLoad();
    // runPending runs the queued load without moving time on.
    sandbox.clock().runPending();
    harness.settle();
    ASSERT_NE(loader.contentView(), nullptr);
    EXPECT_TRUE(loader.contentView()->isShowingSheet());
    EXPECT_TRUE(item(harness, "codeText")->isVisible());
    // The plain text itself, here "hello", becomes the detail's url even though it is no link.
    EXPECT_EQ(loader.contentView()->detailView()->viewObject()->url(), "hello");
    // One second is well past the alert's pause, so this shows that found content cancels the
    // alert.
    sandbox.clock().advance(1);
    EXPECT_FALSE(loader.isPresentedNoContentAlert());
}

// Sendlet's own window, as the program makes it.
class SendletWindowTest : public ExtensionQml {
protected:
    void SetUp() override
    {
        ExtensionQml::SetUp();
        harness = std::make_unique<QmlHarness>(); // the test set-up of rendering and animations
    }

    // The checks are non-fatal, so a caller may get a null window. Settling lets the start's
    // queued load reach the window.
    QQuickWindow *start(const QStringList &arguments)
    {
        EXPECT_TRUE(sendlet.start(arguments));
        QQuickWindow *window = sendlet.window();
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        settle();
        return window;
    }

    // Starts on a picture without a code and waits for "No content was found." (the picture is read on a worker; the
    // alert follows its pause), the window then made active. Null when any of it fails.
    QQuickWindow *startAtTheNoContentAlert()
    {
        const QString blank = sandbox.path() + QStringLiteral("/blank.png");
        // A grey page with no code, so reading the picture finds nothing.
        if (!picture(std::nullopt).save(blank)) {
            ADD_FAILURE() << "the picture was not saved";
            return nullptr;
        }
        QQuickWindow *window = start({"--image", blank});
        const bool alerted =
            settleUntil([this] { return sendlet.loader() && sendlet.loader()->isPresentedNoContentAlert(); });
        EXPECT_TRUE(alerted) << "no alert";
        if (!window || !alerted)
            return nullptr;
        // Key clicks in the keyboard tests reach only an active window, so activation is awaited
        // here.
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 5000));
        return window;
    }

    void settle()
    {
        // Clock work can post events and events can queue clock work, so several passes let a step
        // that one side queues for the other run within one call.
        for (int i = 0; i < 3; ++i) {
            sandbox.clock().runPending();
            harness->settle();
        }
    }

    // Runs the clock, the workers' answers and the window until the condition holds.
    bool settleUntil(const std::function<bool()> &condition)
    {
        // Each poll moves the clock by the alert's full pause, so any pending pause elapses in one
        // round. qWaitFor keeps processing events for up to 20 s of real time, so workers can
        // answer. It returns false on timeout.
        return QTest::qWaitFor([&] {
            sandbox.clock().advance(ActionLoader::noContentAlertDelay);
            settle();
            return condition();
        }, 20000);
    }

    // The window's sheet or alert once it has opened.
    static bool opened(QQuickWindow *window, const QString &popup)
    {
        // Popups are searched among the window's objects rather than the content item's children.
        // The first one with the name decides, and a missing one counts as not opened.
        for (QObject *object : platform::windowObjects(window)) {
            if (object->objectName() == popup)
                return object->property("opened").toBool();
        }
        return false;
    }

    QQuickItem *named(const char *name) const
    {
        // This searches only the fixture's own sendlet, not the local Sendlets some tests start.
        return QmlHarness::findItem(sendlet.window()->contentItem(), QString::fromLatin1(name));
    }

    std::unique_ptr<QmlHarness> harness;
    // Declared after harness, so it is destroyed before it.
    Sendlet sendlet;
};

TEST_F(SendletWindowTest, ClosingTheSheetSavesWhatIsPendingBeforeTheProgramEnds)
{
    // The shared text matches a stored favourite, so the view schedules removing its history
    // entry.
    storeFavorite("https://orvanek.example/door", 1);
    QSignalSpy finished(&sendlet, &Sendlet::finished);
    // As if the program ended before the main context's automatic save came round.
    main().setAutosaveEnabled(false);
    ASSERT_TRUE(sendlet.start({"--text", "https://orvanek.example/door"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sendlet.window()));
    sandbox.clock().runPending(); // the load
    ASSERT_NE(sendlet.loader()->contentView(), nullptr);
    harness->settle();
    // "Should delete" shows that the view queued the deletion. hasChanges shows it is not yet
    // saved.
    EXPECT_TRUE(sandbox.consoleLines().contains("Should delete"));
    EXPECT_TRUE(main().hasChanges());

    // The dimmed strip above the sheet, as in the sheet test.
    QTest::mouseClick(sendlet.window(), Qt::LeftButton, Qt::NoModifier, QPoint(195, 4));
    harness->settle();
    EXPECT_EQ(finished.size(), 1);
    // With autosave off, no pending changes means closing the sheet saved the main context itself
    // before `finished`.
    EXPECT_FALSE(main().hasChanges());
    EXPECT_TRUE(savedURLs<History>().isEmpty());
    EXPECT_EQ(savedURLs<Favorite>(), QStringList{"https://orvanek.example/door"});
    main().setAutosaveEnabled(true);
}

TEST_F(SendletWindowTest, WithoutArgumentsADroppedLinkBecomesTheRequest)
{
    QQuickWindow *window = start({});
    ASSERT_NE(named("dropTarget"), nullptr);
    EXPECT_TRUE(named("dropTarget")->isVisible());
    // No loader exists until something is dropped or pasted.
    EXPECT_EQ(sendlet.loader(), nullptr);

    QMimeData data;
    data.setUrls({QUrl("https://orvanek.example/dragged")});
    data.setText("Dragged page");
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // The drop below counts only if the enter was accepted.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    settle();
    ASSERT_NE(sendlet.loader(), nullptr);
    // The link wins over the drag's text "Dragged page".
    EXPECT_EQ(sendlet.loader()->qrContent(), QString("https://orvanek.example/dragged"));
    EXPECT_FALSE(named("dropTarget")->isVisible());
    // The first two console lines show that the url was tried before the text.
    EXPECT_EQ(sandbox.consoleLines().mid(0, 2), (QStringList{"Load url", "Load text"}));

    // One request per run: a second drop is refused.
    QDragEnterEvent again(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &again);
    // A loader now exists, so a second enter is refused.
    EXPECT_FALSE(again.isAccepted());
}

// Escape on "No content was found." ends the request and the program, as its OK does, rather than leaving an
// empty window behind.
TEST_F(SendletWindowTest, EscapeOnTheNoContentAlertEndsTheProgram)
{
    QSignalSpy finished(&sendlet, &Sendlet::finished);
    QQuickWindow *window = startAtTheNoContentAlert();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    // Escape dismisses the alert as well as finishing the program.
    EXPECT_FALSE(sendlet.loader()->isPresentedNoContentAlert());
    EXPECT_EQ(finished.size(), 1);
}

// "No content was found." opens with the keyboard on its one button, "OK", marked as focused; Return takes it,
// which ends the request and the program.
TEST_F(SendletWindowTest, ReturnOnTheNoContentAlertTakesItsOK)
{
    QSignalSpy finished(&sendlet, &Sendlet::finished);
    QQuickWindow *window = startAtTheNoContentAlert();
    ASSERT_NE(window, nullptr);
    QQuickItem *ok = named("alertButton0");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(window->activeFocusItem(), ok);
    // The focus mark lives inside the OK button. It must be visible and not fully transparent.
    QQuickItem *mark = QmlHarness::findItem(ok, QStringLiteral("focusRing"));
    EXPECT_TRUE(mark && mark->isVisible() && mark->opacity() > 0);
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_FALSE(sendlet.loader()->isPresentedNoContentAlert());
    EXPECT_EQ(finished.size(), 1);
}

// Started without items, the drop window closes from the keyboard as a sheet does, and nothing was stored.
TEST_F(SendletWindowTest, EscapeAndCtrlWCloseTheDropWindow)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // A fresh Sendlet for each key, so one close does not affect the next. The fixture's
        // sendlet is never started here.
        Sendlet waiting;
        QSignalSpy finished(&waiting, &Sendlet::finished);
        ASSERT_TRUE(waiting.start({}));
        QQuickWindow *window = waiting.window();
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
        settle();
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        settle();
        EXPECT_EQ(finished.size(), 1);
        // Status 1 tells a script that nothing was stored.
        EXPECT_EQ(waiting.exitStatus(), 1);
    }
}

// Ctrl+W closes the window whatever it shows, and ends as Escape ends what it shows: the sheet with its code stored
// (exit status 0), "No content was found." with nothing stored (1).
TEST_F(SendletWindowTest, CtrlWClosesTheSheetAndTheAlertAsEscapeDoes)
{
    const QString blank = sandbox.path() + "/blank.png";
    ASSERT_TRUE(picture(std::nullopt).save(blank));
    const struct {
        const char *shows;
        QStringList arguments;
        QString popup;
        int exitStatus;
    } states[] = {
        {"the sheet", {"--text", "https://orvanek.example/closed"}, "detailSheet", 0},
        {"the alert", {"--image", blank}, "noContentAlert", 1},
    };
    for (const auto &state : states) {
        for (const QKeyCombination key :
             {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
            SCOPED_TRACE(std::string(state.shows) + ", " + QKeySequence(key).toString().toStdString());
            Sendlet shown;
            QSignalSpy finished(&shown, &Sendlet::finished);
            ASSERT_TRUE(shown.start(state.arguments));
            QQuickWindow *window = shown.window();
            ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
            // Keys are sent only once the popup reports `opened`.
            ASSERT_TRUE(settleUntil([&] { return opened(window, state.popup); }));
            window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
            // Finishing can take clock steps, such as saving the sheet's code, so this waits
            // rather than settling once.
            EXPECT_TRUE(settleUntil([&] { return finished.size() == 1; }));
            EXPECT_EQ(shown.exitStatus(), state.exitStatus);
        }
    }
}

TEST_F(SendletWindowTest, WithoutArgumentsAPastedImageBecomesTheRequest)
{
    QQuickWindow *window = start({});
    // The clipboard holds a picture whose code is text, not a link.
    QGuiApplication::clipboard()->setImage(picture(QString("WIFI:S:Pasted;;")));
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    // The paste creates the loader at once, before the picture is read.
    ASSERT_NE(sendlet.loader(), nullptr);
    // The picture is read on a worker, which answers on the main queue.
    EXPECT_TRUE(testing_support::runEventLoopUntil([&] {
        settle();
        // qrContent stays empty until the worker's answer has been handled on the main queue.
        return sendlet.loader()->qrContent().has_value();
    }));
    EXPECT_EQ(sendlet.loader()->qrContent(), QString("WIFI:S:Pasted;;"));
}

} // namespace

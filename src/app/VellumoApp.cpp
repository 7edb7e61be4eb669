/*
 * Runs the application: it reads the command line, either hands the request to an instance that is
 * already running or becomes the instance itself, builds the content view over the store's context
 * and loads the QML window, then runs the event loop. A request is either one URL text or the two
 * items shortcutFlag and a quick action type, and run() and carryOut() both read that shape. run()
 * keeps a fixed order: it takes handed-over requests first, then installs the URL opener, builds
 * the content before the window that shows it, and carries out the start-up request only once the
 * window is up. launch() builds the same scene without a window, over a context it is given.
 */
#include "VellumoApp.h"

#include "ApplicationURLOpener.h"
#include "main/ContentView.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/DisplayLoss.h"
#include "platform/runtime/ProgramEnd.h"
#include "platform/runtime/Termination.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ModelContext.h"
#include "platform/ui/PresentedContent.h"
#include "platform/ui/QmlModules.h"
#include "platform/ui/WindowActivation.h"
#include "records/DataModel.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <limits>

namespace app {

using records::DataModel;
namespace {
using Phase = platform::Environment::ScenePhase;

// The first item of the two-item quick action request that readCommandLine returns; run() and
// carryOut() recognise that form only by this exact text.
const QString shortcutFlag = QStringLiteral("--shortcut-item");

// Items made in QML files hang in the item tree, not always below their parent as objects.
const QQuickItem *findItem(const QQuickItem *item, const QString &objectName)
{
    // The search is depth-first and returns the first match, so when two items share a name the
    // one earlier in child order wins; it returns null when no item has the name.
    if (item->objectName() == objectName)
        return item;
    for (const QQuickItem *child : item->childItems()) {
        if (const QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
} // namespace

// When no environment is given, one is made with this object as its parent, so it is destroyed
// along with the application object.
VellumoApp::VellumoApp(platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment ? environment : new platform::Environment(this))
    , m_authentication(std::make_shared<screens::AuthenticationManager>())
{
}

VellumoApp::~VellumoApp()
{
    // The window goes before the screen it shows, and closes nothing as it goes: a window that was active goes to the
    // background on its way out, when its items are gone already.
    m_dismissPresented = nullptr;
    // The handler captures this object; clearing it stops the instance from calling carryOut() on
    // an application object that is being destroyed.
    if (m_model)
        m_model->setHandler({});
    m_engine.reset();
}

// The second member, when set, is the exit code to end with at once: after usage, help or an
// error. The first member is the request to carry out, or empty for none.
VellumoApp::CommandLine VellumoApp::readCommandLine(const QStringList &arguments)
{
    const QString program = QStringLiteral("vellumo");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vellumo keeps the QR codes you scan, paste or pick from an image, with your favourites on top.\n"
        "Started again while it runs, it hands the URL or quick action to the running window."));
    const QCommandLineOption help(QStringList{QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption helpAll(QStringLiteral("help-all"),
                                     QStringLiteral("Displays this help and the options Qt takes."));
    parser.addOption(helpAll);
    const QCommandLineOption shortcut(QStringList{QStringLiteral("shortcut-item")},
                                      QStringLiteral("Runs a quick action: ScanAction, ScanImageAction or PasteAction."),
                                      QStringLiteral("type"));
    parser.addOption(shortcut);
    parser.addPositionalArgument(
        QStringLiteral("url"),
        QStringLiteral("One URL to open, in place of a quick action: vellumo://scan[?openAfterScan=true],\n"
                       "vellumo://scanImage, vellumo://paste, vellumo://showItemWith?id=UUID."),
        QStringLiteral("[url]"));
    // Without an application object the parser does not know the program's name.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    // The parser reads the first item as the program's name, so the name is put in front of the
    // real arguments.
    if (!parser.parse(QStringList{program} + arguments))
        return {{}, platform::printUsageError(program, parser.errorText(), usage)};
    // help-all is checked before help, so when both are given the longer text is printed.
    if (parser.isSet(helpAll))
        return {{}, platform::printUsage(usage + platform::qtOptionsUsage())};
    if (parser.isSet(help))
        return {{}, platform::printUsage(usage)};
    // The running window takes no longer request; say so now rather than after waiting for it.
    const auto tooLong = [&](const QString &what, const QString &value) -> std::optional<int> {
        if (value.size() <= platform::ApplicationModel::maxRequestLength)
            return std::nullopt;
        return platform::printUsageError(program,
                                         QStringLiteral("%1 has %2 characters; at most %3 are handed to the window")
                                             .arg(what)
                                             .arg(value.size())
                                             .arg(platform::ApplicationModel::maxRequestLength),
                                         usage);
    };
    // One request a start: a second one would be dropped without a word.
    const QStringList positional = parser.positionalArguments();
    // Positional URLs and every --shortcut-item value count together; for example, one URL plus
    // one quick action gives 2, which is refused with "not 2".
    const qsizetype requests = positional.size() + parser.values(shortcut).size();
    if (requests > 1)
        return {{},
                platform::printUsageError(
                    program, QStringLiteral("takes one URL or one quick action, not %1").arg(requests), usage)};
    if (parser.isSet(shortcut)) {
        if (const auto refused = tooLong(QStringLiteral("the quick action"), parser.value(shortcut)))
            return {{}, refused};
        return {{shortcutFlag, parser.value(shortcut)}, std::nullopt};
    }
    if (!positional.isEmpty()) {
        if (const auto refused = tooLong(QStringLiteral("the URL"), positional.first()))
            return {{}, refused};
    }
    // An empty URL argument becomes the same empty request as no argument at all.
    return {positional.isEmpty() || positional.first().isEmpty() ? QStringList() : QStringList{positional.first()},
            std::nullopt};
}

std::optional<int> VellumoApp::handOver(platform::ApplicationModel &instance, const QStringList &request)
{
    // Listening and Failed both go on to open this process's own window (nullopt); HandedOver ends
    // the process with 0; Refused and AlreadyRunning end it with 1. The return after the switch
    // gives 1 for any other value.
    switch (instance.claim(request)) {
    case platform::ApplicationModel::Start::Listening:
    case platform::ApplicationModel::Start::Failed: // said on the console; the window still serves its user
        return std::nullopt;
    case platform::ApplicationModel::Start::HandedOver:
        return 0;
    case platform::ApplicationModel::Start::Refused:
        platform::print(QStringLiteral("Vellumo did not carry out %1: %2")
                            .arg(request.join(QLatin1Char(' ')), instance.refusal()));
        return 1;
    case platform::ApplicationModel::Start::AlreadyRunning:
        platform::print(QStringLiteral("Vellumo is already running, and did not answer in time"));
        return 1;
    }
    return 1;
}

int VellumoApp::run(platform::ApplicationModel &instance, const QStringList &request)
{
    m_model = &instance;
    // The handler is set before listen(), so a request that arrives as soon as listening starts
    // already reaches carryOut().
    instance.setHandler([this](const QStringList &handed) { return carryOut(handed); });
    // What another program hands over is done where the user sees it.
    connect(&instance, &platform::ApplicationModel::activationRequested, this,
            [this](const QString &startupId, const QString &activationToken) {
                platform::bringForward(m_window, startupId, activationToken);
            });
    // Only the instance that won the claim listens for later starts.
    if (instance.claimed())
        instance.listen();

    platform::quitOnTerminationSignals();
    platform::endWhenDisplayGoes([this] {
        // What a quit does, short of taking the window down: that waits on the display.
        platform::ProgramEnd::run();
        if (m_model)
            m_model->close();
    });
    // This replaces the shared opener for the whole program, so the application's own URLs,
    // including those the quick actions open, come back through receiveURL().
    platform::URLOpener::setShared(std::make_shared<ApplicationURLOpener>(
        [this](const platform::URL &url) { receiveURL(url); }, std::make_shared<platform::DesktopURLOpener>()));
    m_environment->followDesktop();

    SceneDelegate::ConnectionOptions options;
    // A quick action is not carried out here; it rides in the connection options and runs in
    // sceneWillConnect(), after the window exists.
    if (request.size() == 2 && request[0] == shortcutFlag)
        options.shortcutItemType = request[1];

    m_appDelegate.applicationWillFinishLaunchingWithOptions();
    // The configuration it returns is not used here.
    m_appDelegate.configurationForConnectingSceneSession(QStringLiteral("windowApplication"));
    // The content view must exist before openWindow(), because the window receives m_contentView
    // as an initial property.
    buildSceneBody(nullptr);
    QQuickWindow *window = openWindow();
    if (!window) {
        platform::print(QStringLiteral("Could not load the main window"));
        return 1;
    }
    // The single-shot connection means only the first swapped frame is logged.
    connect(window, &QQuickWindow::frameSwapped, this, [this, window] { logWindowDrawn(window); },
            Qt::SingleShotConnection);
    // This runs after the window is open, so a quick action's URL finds a content view to open it
    // in.
    m_sceneDelegate.sceneWillConnect(options);

    // A one-item request (a URL) is carried out only now; a refusal is printed, but the program
    // still runs its event loop.
    if (request.size() == 1) {
        if (const std::optional<QString> refusal = carryOut(request))
            platform::print(QStringLiteral("Vellumo did not carry out %1: %2").arg(request.first(), *refusal));
    }
    return QGuiApplication::exec();
}

// launch() repeats run()'s scene steps without the command line, the instance or a window; a null
// context means the shared model's main context.
void VellumoApp::launch(const SceneDelegate::ConnectionOptions &options, platform::store::ModelContext *context)
{
    m_appDelegate.applicationWillFinishLaunchingWithOptions();
    m_appDelegate.configurationForConnectingSceneSession(QStringLiteral("windowApplication"));
    buildSceneBody(context);
    m_sceneDelegate.sceneWillConnect(options);
}

QQuickWindow *VellumoApp::openWindow()
{
    // The style has to be chosen before the engine loads any Controls QML.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Initial properties take effect only if they are set before load(), so Main.qml sees the
    // content when its root is created.
    m_engine->setInitialProperties({{QStringLiteral("content"), QVariant::fromValue(m_contentView)}});
    m_engine->load(platform::qmlModuleFile(QStringLiteral("Vellumo.App"), QStringLiteral("Main.qml")));
    // Unless the first root object is a QQuickWindow the result is null, and run() then prints an
    // error and returns 1.
    auto *window = m_engine->rootObjects().isEmpty() ? nullptr
                                                     : qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (!window)
        return nullptr;
    m_window = window;
    // The window is held through a QPointer, which reads null once the window is destroyed.
    m_dismissPresented = [window = QPointer<QQuickWindow>(window)] { platform::dismissPresentedContent(window); };
    m_environment->followWindow(window);
    return window;
}

void VellumoApp::buildSceneBody(platform::store::ModelContext *context)
{
    // A null context falls back to the main context of the shared data model.
    m_context = context ? context : DataModel::shared().modelContainer().mainContext();
    // The content view has this object as its parent, so it is destroyed when this object is.
    m_contentView = new ContentView(m_environment, nullptr, m_context, m_authentication, this);
    // The diagnostic trail notes each detail sheet that opens, with the code it shows.
    auto *history = m_contentView->historyList();
    connect(history, &screens::HistoryListView::isPresentedDetailSheetChanged, this, [this, history] {
        // Only the change to a presented sheet with a selected item is logged; closing a sheet
        // logs nothing.
        if (history->isPresentedDetailSheet() && history->selectedHistory())
            logDiagnostic(QStringLiteral("detail history ") + history->selectedHistory()->uuid());
    });
    auto *favorites = m_contentView->favoriteList();
    connect(favorites, &screens::FavoriteListView::isPresentedDetailSheetChanged, this, [this, favorites] {
        if (favorites->isPresentedDetailSheet() && favorites->selectedFavorite())
            logDiagnostic(QStringLiteral("detail favorite ") + favorites->selectedFavorite()->uuid());
    });
    m_afterSaveRefresh.subscribe();
    connect(m_environment, &platform::Environment::scenePhaseChanged, this, &VellumoApp::handleScenePhaseChange);
}

std::optional<QString> VellumoApp::receiveURL(const platform::URL &url)
{
    logDiagnostic(url.absoluteString());
    // A URL that arrives before buildSceneBody() has run is refused with this text, and carryOut()
    // passes the text on to the program that sent it.
    if (!m_contentView)
        return QStringLiteral("the window is not up");
    return m_contentView->openURL(url);
}

std::optional<QString> VellumoApp::carryOut(const QStringList &request)
{
    // A quick action always reports no refusal, even when its type is one that opens nothing.
    if (request.size() == 2 && request[0] == shortcutFlag) {
        m_sceneDelegate.performActionForShortcutItem(request[1]);
        return std::nullopt;
    }
    // Requests of any other size, empty included, do nothing and report no refusal.
    if (request.size() != 1)
        return std::nullopt;
    if (const auto url = platform::URL::fromString(request[0]))
        return receiveURL(*url);
    // Text that does not parse as a URL is refused with the text itself named.
    return QStringLiteral("no route for ") + request[0];
}

void VellumoApp::logDiagnostic(const QString &line) const
{
    // A trail of delivered URLs, opened detail sheets and the drawn window, for checking the program from outside.
    const QString log = qEnvironmentVariable("VELLUMO_URL_LOG");
    // When the variable is unset or empty, nothing is written; each line otherwise opens the file
    // in append mode, adds one line and closes it again.
    if (log.isEmpty())
        return;
    QFile file(log);
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

void VellumoApp::logWindowDrawn(QQuickWindow *window) const
{
    // The renderer, and where the import bar's buttons are on the screen, so that a test can click them as a person.
    if (qEnvironmentVariableIsEmpty("VELLUMO_URL_LOG"))
        return;
    // Only two graphics APIs are named; any other is written as its enum's number.
    const auto api = window->rendererInterface()->graphicsApi();
    logDiagnostic(QStringLiteral("window drawn with ") +
                  (api == QSGRendererInterface::OpenGL     ? QStringLiteral("opengl")
                   : api == QSGRendererInterface::Software ? QStringLiteral("software")
                                                           : QString::number(int(api))));
    for (const QString &name : {QStringLiteral("pasteButton"), QStringLiteral("photoButton"),
                                QStringLiteral("scanButton")}) {
        const QQuickItem *item = findItem(window->contentItem(), name);
        if (!item)
            continue;
        // The position is the item's top-left corner in screen coordinates, rounded to whole
        // pixels; width and height are rounded the same way.
        const QPoint topLeft = item->mapToGlobal(QPointF(0, 0)).toPoint();
        logDiagnostic(QStringLiteral("geometry %1 %2 %3 %4 %5")
                          .arg(name)
                          .arg(topLeft.x())
                          .arg(topLeft.y())
                          .arg(qRound(item->width()))
                          .arg(qRound(item->height())));
    }
}

qint64 VellumoApp::reviewRequestedCount() const
{
    return platform::UserDefaults::standard().integer(reviewRequestedCountKey);
}

void VellumoApp::handleScenePhaseChange()
{
    switch (m_environment->scenePhase()) {
    case Phase::Background:
        // Going to the background dismisses whatever is presented over the window.
        dismissPresentedController();
        break;
    case Phase::Active: {
        // The count is checked before it is raised: if it stood at 9 on the previous activation,
        // it now reads 10, so a review is requested and 11 is stored. Only the values 10, 50 and
        // 100 ask.
        const qint64 count = reviewRequestedCount();
        if (count == 10 || count == 50 || count == 100)
            m_environment->requestReview();
        // The count stops going up at the largest qint64, so adding one cannot overflow.
        const qint64 current = reviewRequestedCount();
        if (current < std::numeric_limits<qint64>::max())
            platform::UserDefaults::standard().set(current + 1, reviewRequestedCountKey);
        // Another program (the intents, Sendlet) may have changed the store meanwhile.
        if (m_context)
            m_context->refreshAllObjects();
        break;
    }
    case Phase::Inactive:
        break;
    }
}

void VellumoApp::dismissPresentedController()
{
    if (m_dismissPresented)
        m_dismissPresented();
}

} // namespace app

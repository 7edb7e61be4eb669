#include "Sendlet.h"

#include "ShareRequest.h"
#include "SnapshotAndClose.h"

#include "records/DataModel.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/DisplayLoss.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"
#include "platform/ui/QmlModules.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace extension {

Sendlet::Sendlet(QObject *parent)
    : QObject(parent)
{
}

Sendlet::~Sendlet()
{
    // The engine's objects refer to the loader; they go first.
    m_engine.reset();
}

bool Sendlet::start(const QStringList &arguments)
{
    const ShareRequest::Parsed parsed = ShareRequest::fromArguments(arguments);
    if (!parsed.error.isEmpty() || parsed.help) {
        if (!parsed.error.isEmpty())
            platform::print(parsed.error);
        platform::print(ShareRequest::usage());
        return false;
    }
    if (QQuickStyle::name() != QLatin1String("Basic"))
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_environment.followDesktop();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->setInitialProperties({{QStringLiteral("sendlet"), QVariant::fromValue<QObject *>(this)}});
    m_engine->load(platform::qmlModuleFile(QStringLiteral("Vellumo.Extension"), QStringLiteral("SendletWindow.qml")));
    QQuickWindow *shown = window();
    if (!shown) {
        platform::print(QStringLiteral("Could not load Sendlet's window"));
        return false;
    }
    m_environment.followWindow(shown);
    shown->installEventFilter(this);
    if (const QString file = SnapshotAndClose::requestedFile(); !file.isEmpty())
        m_snapshot = new SnapshotAndClose(file, shown, this);
    if (!parsed.items.empty())
        startRequest(parsed.items);
    return true;
}

std::optional<int> Sendlet::answerCommandLine(const QStringList &arguments)
{
    const ShareRequest::Parsed parsed = ShareRequest::fromArguments(arguments);
    if (parsed.help)
        return platform::printUsage(ShareRequest::usage());
    if (!parsed.error.isEmpty())
        return platform::printUsageError(QStringLiteral("sendlet"), parsed.error, ShareRequest::usage());
    return std::nullopt;
}

int Sendlet::run(const QStringList &arguments)
{
    if (!start(arguments))
        return 2;
    platform::endWhenDisplayGoes([this] { savePendingChanges(); }, [this] { return endedFromOutside(); });
    QGuiApplication::exec();
    // Also when the program was told to stop from outside: nothing the user did is left unsaved.
    savePendingChanges();
    return m_finished ? m_exitStatus : endedFromOutside();
}

ActionContentView *Sendlet::contentView() const
{
    return m_loader ? m_loader->contentView() : nullptr;
}

bool Sendlet::codeStored() const
{
    // Only a content view stores a code; without one the request ended with nothing found or nothing given.
    const ActionContentView *content = contentView();
    return content && !content->isSaving() && !content->notSaved();
}

int Sendlet::endedFromOutside() const
{
    if (codeStored())
        return 0;
    const ActionContentView *content = contentView();
    // A code the store refused was said so already.
    if (!content || !content->notSaved())
        platform::print(QStringLiteral("Ended before a code was stored"));
    return 1;
}

QQuickWindow *Sendlet::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

void Sendlet::startRequest(std::vector<std::shared_ptr<platform::NSInputItem>> items)
{
    if (m_loader)
        return;
    m_context = std::make_shared<platform::NSExtensionContext>(std::move(items));
    m_context->setOnComplete([this] { finish(); });
    m_loader = new ActionLoader(m_context, &m_environment, this);
    if (m_snapshot)
        m_snapshot->watch(m_loader);
    emit loaderChanged();
    m_loader->viewDidLoad();
}

void Sendlet::receive(const QMimeData &data)
{
    if (m_loader)
        return;
    startRequest(ShareRequest::fromMimeData(data));
}

QVariantList Sendlet::pasteKeys() const
{
    QVariantList keys;
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Paste))
        keys << key.toString(QKeySequence::PortableText);
    return keys;
}

bool Sendlet::isCloseKey(const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    return pressed == QKeySequence(Qt::ControlModifier | Qt::Key_W) || key.matches(QKeySequence::Close);
}

void Sendlet::paste()
{
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
        receive(*data);
}

void Sendlet::windowClosing()
{
    if (m_context && !m_context->isCompleted()) {
        m_context->completeRequest({});
        return;
    }
    finish();
}

void Sendlet::savePendingChanges()
{
    // Only a content view opens the store; without one there is nothing to save.
    if (!contentView())
        return;
    platform::store::ModelContext &context = *contentView()->modelContainer().mainContext();
    // The last save: the window has done its work, so it may wait for another program's.
    context.setWaitsForStore(true);
    platform::store::runOrPrint([&context] { context.save(); });
}

void Sendlet::finish()
{
    if (m_finished)
        return;
    ActionContentView *content = contentView();
    // The shared code is still on its way into the store: the program ends once it is there or given up on.
    if (content && content->isSaving()) {
        connect(content, &ActionContentView::savingFinished, this, &Sendlet::finish, Qt::UniqueConnection);
        return;
    }
    m_finished = true;
    m_exitStatus = codeStored() ? 0 : 1;
    savePendingChanges();
    emit finished();
    QCoreApplication::exit(m_exitStatus);
}

bool Sendlet::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QMimeData *data = drag->mimeData();
        if (!m_loader && data && (data->hasImage() || data->hasUrls() || data->hasText()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (m_loader || !drop->mimeData()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        receive(*drop->mimeData());
        return true;
    }
    case QEvent::KeyPress:
        // Before any popup, which would keep a shortcut of the window from seeing it: the window closes in every
        // state, as Escape ends each of them.
        if (isCloseKey(*static_cast<QKeyEvent *>(event))) {
            windowClosing();
            return true;
        }
        return QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace extension

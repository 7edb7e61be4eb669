/*
 * Builds a presentation chain over a Qt Quick window. Each UIWindow is a child of its QQuickWindow
 * and owns a root controller. present links a controller to its presenter through m_presented and
 * m_presenting, makes it the presenter's QObject child, and asks the window to draw it from a QML
 * file of the platform module. Because of that parenting, deleting a dismissed controller also
 * deletes everything presented above it and every drawing they own. UIApplication reports each
 * visible Quick window as a scene.
 */
#include "ViewController.h"

#include "QmlModules.h"
#include "SheetRules.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

namespace platform {

namespace {

// Tries the window's own engine first, then a QQuickView's engine, then the first content child
// that has one. It returns null if none is found, and draw then does nothing.
QQmlEngine *engineOf(QQuickWindow *window)
{
    if (auto *engine = qmlEngine(window))
        return engine;
    if (auto *view = qobject_cast<QQuickView *>(window))
        return view->engine();
    for (QQuickItem *item : window->contentItem()->childItems()) {
        if (auto *engine = qmlEngine(item))
            return engine;
    }
    return nullptr;
}

} // namespace

UIViewController::UIViewController(QObject *parent)
    : QObject(parent)
{
}

UIViewController::~UIViewController() = default;

void UIViewController::setWindow(UIWindow *window)
{
    m_window = window;
}

void UIViewController::present(UIViewController *controller, bool animated, Completion completion)
{
    Q_UNUSED(animated);
    if (!controller)
        return;
    // A presenter holds one controller at a time, so a second request is refused and its
    // controller deleted. Presenting a controller over itself is refused the same way.
    if (m_presented || controller == this) {
        controller->deleteLater();
        return;
    }
    // Parenting to the presenter makes the presenter's deletion take the whole chain above it.
    controller->setParent(this);
    controller->m_presenting = this;
    controller->setWindow(m_window);
    m_presented = controller;
    emit presentedViewControllerChanged();
    if (m_window) {
        if (QQuickWindow *quick = m_window->quickWindow())
            controller->m_focusBeforePresenting = quick->activeFocusItem();
        m_window->draw(controller);
    }
    controller->viewDidAppear();
    if (completion)
        completion();
}

void UIViewController::dismiss(bool animated, Completion completion)
{
    Q_UNUSED(animated);
    // Dismissing a controller that presents nothing dismisses it from its presenter. If it has no
    // presenter either, nothing happens and completion is not run.
    if (!m_presented) {
        if (m_presenting)
            m_presenting->dismiss(animated, std::move(completion));
        return;
    }
    UIViewController *gone = m_presented;
    // The links are cleared before the signal, so its listeners already see nothing presented.
    m_presented = nullptr;
    gone->m_presenting = nullptr;
    emit presentedViewControllerChanged();
    // Everything above goes with it: they are its children. Their drawings go first, while the controllers they
    // read are still whole.
    for (QQuickItem *drawing : gone->findChildren<QQuickItem *>())
        drawing->deleteLater();
    // A popup deleted during its closing slide drops the keyboard on the window's root item; once the drawing is
    // gone, it goes back to what had it when the controller was presented, unless something was presented since.
    if (QQuickWindow *quick = m_window ? m_window->quickWindow() : nullptr) {
        // The connection's context is the Quick window, so the lambda is dropped if the window
        // goes first. The presenter is held through a QPointer because it may itself be deleted by
        // the time this runs.
        connect(gone, &QObject::destroyed, quick,
                [presenter = QPointer<UIViewController>(this), focus = gone->m_focusBeforePresenting] {
                    if (presenter && !presenter->m_presented && focus)
                        SheetRules().returnFocus(focus);
                });
    }
    gone->deleteLater();
    // Completion runs before the queued deletions have happened.
    if (completion)
        completion();
}

// The UIWindow is a direct child of the window, which lets forWindow find it and lets it die with
// the window.
UIWindow::UIWindow(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
    , m_root(new UIViewController(this))
{
    m_root->setWindow(this);
}

UIWindow *UIWindow::forWindow(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    // Reusing the direct child keeps to one UIWindow per Quick window when every one is made
    // through this function.
    if (auto *existing = window->findChild<UIWindow *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new UIWindow(window);
}

Environment *UIWindow::environment() const
{
    if (m_environment)
        return m_environment;
    // A given environment takes precedence; if it is destroyed, its QPointer becomes null and the
    // window falls back to its own. That one is made on first need and parented to this window,
    // which is why the const is cast away.
    if (!m_ownEnvironment) {
        auto *own = new Environment(const_cast<UIWindow *>(this));
        own->followDesktop();
        own->followWindow(m_window);
        m_ownEnvironment = own;
    }
    return m_ownEnvironment;
}

void UIWindow::setEnvironment(Environment *environment)
{
    m_environment = environment;
}

void UIWindow::draw(UIViewController *controller)
{
    const QString file = controller->qmlFile();
    QQmlEngine *engine = m_window ? engineOf(m_window) : nullptr;
    if (file.isEmpty() || !engine)
        return;
    QQmlComponent component(engine, qmlModuleFile(QStringLiteral("Vellumo.Platform"), file));
    if (!component.isReady()) {
        qWarning("%s", qPrintable(component.errorString()));
        return;
    }
    // Creation fails if the file lacks a required property controller or environment.
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)},
         {QStringLiteral("environment"), QVariant::fromValue<QObject *>(environment())}},
        engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        delete made;
        return;
    }
    // C++ ownership keeps the engine's garbage collector from deleting the item. The QObject
    // parent ties its life to the controller and makes dismiss find it. The parent item puts it
    // over the window's content.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(controller);
    item->setParentItem(m_window->contentItem());
}

QList<UIWindowScene> UIApplication::connectedScenes()
{
    QList<UIWindowScene> scenes;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        // Hidden or non-Quick windows are skipped. A UIWindow is made for any shown window that
        // has none yet.
        if (quick && quick->isVisible())
            scenes << UIWindowScene(UIWindow::forWindow(quick));
    }
    return scenes;
}

} // namespace platform

/*
 * Holds the values a view reads and the actions it can run, and keeps them current from direct
 * setters, a parent Environment, the desktop palette or a followed window. setColorScheme and
 * setDynamicTypeScale skip equal values and also push the new value into the owned Theme. A
 * presentation child copies all six values from its parent and copies them again on each of the
 * parent's change signals. While the parent lives, the child forwards open-URL and request-review
 * to it, and falls back to the shared services after that. Following a window decides the idiom
 * once, and updates the size class and scene phase on each change of visibility, width, activity
 * or application state.
 */
#include "Environment.h"

#include "ReviewRequester.h"
#include "Theme.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/services/URLOpener.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWindow>

namespace platform {

Environment::Environment(QObject *parent)
    : QObject(parent)
    , m_systemVersion(defaultSystemVersion())
    , m_theme(new Theme(this))
{
}

Environment::~Environment() = default;

QVersionNumber Environment::defaultSystemVersion()
{
    // An unset or unparsable variable gives a null version, so 18.0 applies.
    const QVersionNumber fromEnvironment = QVersionNumber::fromString(qEnvironmentVariable("VELLUMO_SYSTEM_VERSION"));
    return fromEnvironment.isNull() ? QVersionNumber(18, 0) : fromEnvironment;
}

void Environment::setColorScheme(ColorScheme scheme)
{
    // On an equal scheme the theme is left alone and no signal is raised.
    if (m_colorScheme == scheme)
        return;
    m_colorScheme = scheme;
    m_theme->setDark(scheme == ColorScheme::Dark);
    emit colorSchemeChanged();
}

void Environment::setScenePhase(ScenePhase phase)
{
    platform::assignProperty(m_scenePhase, phase, this, &Environment::scenePhaseChanged);
}

void Environment::setHorizontalSizeClass(UserInterfaceSizeClass sizeClass)
{
    platform::assignProperty(m_sizeClass, sizeClass, this, &Environment::horizontalSizeClassChanged);
}

void Environment::setUserInterfaceIdiom(UserInterfaceIdiom idiom)
{
    // The idiom is marked decided even when unchanged, so a window that shows later no longer
    // picks the idiom from its width.
    m_idiomDecided = true;
    platform::assignProperty(m_idiom, idiom, this, &Environment::userInterfaceIdiomChanged);
}

void Environment::setSystemVersion(const QVersionNumber &version)
{
    platform::assignProperty(m_systemVersion, version, this, &Environment::systemVersionChanged);
}

void Environment::setSystemVersionText(const QString &version)
{
    // Text that does not parse sets a null version, which compares below any real one;
    // systemVersionAtLeast(17) is then false.
    setSystemVersion(QVersionNumber::fromString(version));
}

bool Environment::systemVersionAtLeast(int major, int minor) const
{
    // normalized drops trailing zeros, so "18" and "18.0.0" both satisfy systemVersionAtLeast(18),
    // while "17.4" does not.
    return QVersionNumber::compare(m_systemVersion.normalized(), QVersionNumber(major, minor).normalized()) >= 0;
}

void Environment::setDynamicTypeScale(double scale)
{
    // Nearly equal scales count as no change, which spares the theme a rescale and the views a
    // signal.
    if (qFuzzyCompare(m_dynamicTypeScale, scale))
        return;
    m_dynamicTypeScale = scale;
    m_theme->setDynamicTypeScale(scale);
    emit dynamicTypeScaleChanged();
}

void Environment::openURL(const URL &url, OpenURLCompletion completion) const
{
    if (m_openURL) {
        // A set action, such as a child's forwarding or a test's action, replaces the shared
        // opener entirely.
        m_openURL(url, std::move(completion));
        return;
    }
    URLOpener::shared().open(url, std::move(completion));
}

void Environment::openURL(const QString &text) const
{
    // Text that does not parse as a URL is dropped, with no completion to report it.
    if (const auto url = URL::fromString(text))
        openURL(*url);
}

void Environment::requestReview() const
{
    if (m_requestReview)
        m_requestReview();
    else
        ReviewRequester::shared().requestReview();
}

void Environment::dismiss() const
{
    if (m_dismiss)
        m_dismiss();
}

Environment *Environment::makePresentationChild(Action dismiss, QObject *owner) const
{
    auto *child = new Environment(owner);
    // followParent does not touch m_dismiss, so the child keeps the dismiss action given here
    // rather than the parent's.
    child->followParent(this);
    child->setDismissAction(std::move(dismiss));
    return child;
}

void Environment::followParent(const Environment *parent)
{
    // Copying through the setters gives the child its own change signals and theme updates. The
    // idiom setter also marks the child's idiom as decided.
    auto copy = [this, parent] {
        setColorScheme(parent->colorScheme());
        setScenePhase(parent->scenePhase());
        setHorizontalSizeClass(parent->horizontalSizeClass());
        setUserInterfaceIdiom(parent->userInterfaceIdiom());
        setSystemVersion(parent->systemVersion());
        setDynamicTypeScale(parent->dynamicTypeScale());
    };
    copy();
    // Any one of these signals makes the child copy all six values again. With this as the context
    // object, the connections go away with either object.
    for (auto signal : {&Environment::colorSchemeChanged, &Environment::scenePhaseChanged,
                        &Environment::horizontalSizeClassChanged, &Environment::userInterfaceIdiomChanged,
                        &Environment::systemVersionChanged, &Environment::dynamicTypeScaleChanged})
        connect(parent, signal, this, copy);
    QPointer<const Environment> weakParent(parent);
    // The parent is looked up on each call, so a parent whose action changes later is still
    // followed. Once the parent is gone, the shared opener is used.
    m_openURL = [weakParent](const URL &url, OpenURLCompletion completion) {
        if (weakParent)
            weakParent->openURL(url, std::move(completion));
        else
            URLOpener::shared().open(url, std::move(completion));
    };
    m_requestReview = [weakParent] {
        if (weakParent)
            weakParent->requestReview();
        else
            ReviewRequester::shared().requestReview();
    };
}

Environment::ColorScheme Environment::desktopColorScheme()
{
    // Case and surrounding spaces are ignored, so " Dark " forces dark; any other value falls
    // through to the palette.
    const QByteArray forced = qgetenv("VELLUMO_COLOR_SCHEME").trimmed().toLower();
    if (forced == "dark")
        return ColorScheme::Dark;
    if (forced == "light")
        return ColorScheme::Light;
    // Without an application object there is no palette to read.
    if (!QGuiApplication::instance())
        return ColorScheme::Light;
    // Qt 6.4 has no colour-scheme hint: a dark window colour means a dark desktop.
    const QPalette palette = QGuiApplication::palette();
    // Lightness runs from 0 to 255. A window colour of #1e1e1e (lightness 30) means dark; #f0f0f0
    // means light.
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::Dark : ColorScheme::Light;
}

void Environment::followDesktop()
{
    setColorScheme(desktopColorScheme());
    // The scheme is read again on every call, but the filter is installed only once.
    if (m_followingDesktop || !QGuiApplication::instance())
        return;
    m_followingDesktop = true;
    QGuiApplication::instance()->installEventFilter(this);
}

void Environment::followWindow(QWindow *window)
{
    // Drops all of the previous window's connections to this object, so only the newest window
    // drives the updates.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    connect(window, &QWindow::activeChanged, this, &Environment::updateFromWindow);
    connect(window, &QWindow::visibilityChanged, this, &Environment::updateFromWindow);
    connect(window, &QWindow::widthChanged, this, &Environment::updateFromWindow);
    // UniqueConnection keeps repeated followWindow calls from stacking application-state
    // connections, which the disconnect above leaves in place.
    if (auto *app = qobject_cast<QGuiApplication *>(QGuiApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &Environment::updateFromWindow,
                Qt::UniqueConnection);
    updateFromWindow();
}

void Environment::updateFromWindow()
{
    if (!m_window)
        return;
    const QWindow::Visibility visibility = m_window->visibility();
    const bool shown = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    // Decided only at the first showing. A window first shown 800 wide becomes Pad, one shown 500
    // wide stays Phone, and widening it later changes nothing.
    if (shown && !m_idiomDecided) {
        m_idiomDecided = true;
        if (m_window->width() >= padWidth) {
            m_idiom = UserInterfaceIdiom::Pad;
            emit userInterfaceIdiomChanged();
        }
    }
    // 600 is the boundary: a width of 599 is compact and 600 is regular.
    setHorizontalSizeClass(m_window->width() < regularWidth ? UserInterfaceSizeClass::Compact
                                                            : UserInterfaceSizeClass::Regular);
    // Hidden or minimized means Background. A window that is shown while it or the application is
    // not active is Inactive.
    ScenePhase phase = ScenePhase::Background;
    if (shown) {
        const bool applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        phase = m_window->isActive() && applicationActive ? ScenePhase::Active : ScenePhase::Inactive;
    }
    setScenePhase(phase);
}

bool Environment::eventFilter(QObject *watched, QEvent *event)
{
    // Only the application's own palette changes re-read the scheme; the event still goes on to
    // its target.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QGuiApplication::instance())
        setColorScheme(desktopColorScheme());
    return QObject::eventFilter(watched, event);
}

} // namespace platform

/*
 * Reads VELLUMO_TEST_RENDERER to pick a graphics API, then makes Qt use it and checks that it did.
 * chooseRenderer sets the platform plugin and Qt Quick's API before the application object exists.
 * checkRendererOfEveryWindow installs an application-wide event filter afterwards. On each Qt
 * Quick window's first expose, the filter hooks the scene graph signals so that a window drawing
 * with another API, or failing to draw, adds a test failure. Both read the variable through
 * chosenApi, so they always agree.
 */
#include "Renderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <optional>

namespace testing_support {

namespace {

// Unset or empty gives no choice. Any value other than the two names stops the process, so a
// misspelt value cannot quietly run with Qt's own choice.
std::optional<QSGRendererInterface::GraphicsApi> chosenApi()
{
    const QByteArray renderer = qgetenv("VELLUMO_TEST_RENDERER");
    if (renderer == "opengl")
        return QSGRendererInterface::OpenGL;
    if (renderer == "software")
        return QSGRendererInterface::Software;
    if (!renderer.isEmpty())
        qFatal("VELLUMO_TEST_RENDERER must be opengl or software, not %s", renderer.constData());
    return std::nullopt;
}

const char *apiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "OpenGL";
    case QSGRendererInterface::Vulkan:
        return "Vulkan";
    case QSGRendererInterface::Null:
        return "null";
    // Every remaining API shares one name; the message only has to show that it differs from the
    // one asked for.
    default:
        return "another graphics API";
    }
}

// Watches every Qt Quick window as it is first exposed, before its scene graph starts.
class RendererCheck : public QObject {
public:
    RendererCheck(QSGRendererInterface::GraphicsApi api, QObject *parent)
        : QObject(parent)
        , m_api(api)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        // The dynamic property marks a window that is already hooked up, so a later expose of it
        // (shown again, say) neither connects twice nor reports twice.
        if (!window || window->property(watchedProperty).toBool())
            return false;
        window->setProperty(watchedProperty, true);
        // Copied so that the lambdas need nothing of the filter while they run, possibly on the
        // render thread.
        const auto api = m_api;
        // Direct: a threaded render loop starts the scene graph on its own thread.
        connect(window, &QQuickWindow::sceneGraphInitialized, window, [window, api] {
            const auto used = window->rendererInterface()->graphicsApi();
            if (used != api)
                ADD_FAILURE() << "A window drew with " << apiName(used) << " in a run meant for " << apiName(api);
        }, Qt::DirectConnection);
        connect(window, &QQuickWindow::sceneGraphError, window,
                [api](QQuickWindow::SceneGraphError, const QString &message) {
                    ADD_FAILURE() << "A window could not draw with " << apiName(api) << ": "
                                  << message.toStdString();
                }, Qt::DirectConnection);
        // Never consumes the event: the window still receives its expose.
        return false;
    }

private:
    static constexpr const char *watchedProperty = "_vellumoRendererWatched";
    QSGRendererInterface::GraphicsApi m_api;
};

} // namespace

void chooseRenderer()
{
    const auto api = chosenApi();
    if (!api) {
        // With no renderer chosen, offscreen is forced only when neither a platform nor an X
        // display is named.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    // OpenGL is meant to run on the X display through xcb; the software renderer draws offscreen.
    qputenv("QT_QPA_PLATFORM", *api == QSGRendererInterface::OpenGL ? "xcb" : "offscreen");
    QQuickWindow::setGraphicsApi(*api);
}

void checkRendererOfEveryWindow()
{
    // With no renderer chosen, no filter is installed. The application is the filter's parent and
    // frees it.
    if (const auto api = chosenApi()) {
        QCoreApplication *application = QCoreApplication::instance();
        application->installEventFilter(new RendererCheck(*api, application));
    }
}

} // namespace testing_support

#include "DisplayLoss.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xlib.h>
#include <glib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace platform {
namespace {

xcb_connection_t *connection = nullptr;
std::function<void()> lastWork;
std::function<int()> exitStatus;
QtMessageHandler previousHandler = nullptr;
GSource *source = nullptr;

bool isBroken()
{
    return connection && xcb_connection_has_error(connection) != 0;
}

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

[[noreturn]] void endNow()
{
    // Once, by whichever thread comes first; another waits for the end.
    static std::atomic_bool ending = false;
    if (ending.exchange(true))
        for (;;)
            ::pause();
    std::fputs("The connection to the display broke; quitting\n", stderr);
    if (lastWork)
        lastWork();
    const int status = exitStatus ? exitStatus() : 0;
    std::fflush(nullptr);
    ::_exit(status);
}

// A GLib source that is ready once the connection has broken. Qt's source of X events has the default priority, and
// GLib dispatches only the most urgent of the sources that are ready.
gboolean prepare(GSource *, gint *timeout)
{
    *timeout = -1;
    return isBroken();
}

gboolean check(GSource *)
{
    return isBroken();
}

gboolean dispatch(GSource *, GSourceFunc, gpointer)
{
    endNow();
}

GSourceFuncs functions = {prepare, check, dispatch, nullptr, nullptr, nullptr};

// Qt says that the connection broke, on the main thread, just before it ends the process.
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isBroken() && onMainThread())
        endNow();
    if (previousHandler)
        previousHandler(type, context, message);
}

// Xlib meets the broken connection on whichever thread uses it next (under OpenGL, the render thread), and would end
// the process there. The main thread ends it instead, unless it is itself waiting for this thread (for a frame): then,
// after a while, this one does, while the main thread waits.
int handleIOError(Display *)
{
    if (!onMainThread()) {
        g_main_context_wakeup(g_main_context_default());
        ::sleep(2);
    }
    endNow();
}

void uninstall()
{
    // The connection goes with the application object, after this.
    connection = nullptr;
    qInstallMessageHandler(previousHandler);
    if (source) {
        g_source_destroy(source);
        g_source_unref(source);
        source = nullptr;
    }
}

} // namespace

void endWhenDisplayGoes(std::function<void()> work, std::function<int()> status)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (connection || !x11 || !x11->connection())
        return;
    connection = x11->connection();
    lastWork = std::move(work);
    exitStatus = std::move(status);
    previousHandler = qInstallMessageHandler(handleMessage);
    if (x11->display())
        XSetIOErrorHandler(handleIOError);
    // Qt runs the main thread's loop on GLib's default context, unless told not to use GLib.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && dispatcher->inherits("QEventDispatcherGlib")) {
        source = g_source_new(&functions, sizeof(GSource));
        g_source_set_priority(source, G_PRIORITY_HIGH);
        g_source_attach(source, g_main_context_default());
    }
    qAddPostRoutine(uninstall);
}

} // namespace platform

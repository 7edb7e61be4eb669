#include "DisplayLoss.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xlib.h>
#include <glib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>

#include <sys/syscall.h>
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

// Once, by the main thread (or, where the main thread is held up for good, by the thread that holds it up); another
// waits for the end.
[[noreturn]] void endNow()
{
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

// Whether the main thread waits on a lock or a condition (the main thread's id is the process's).
bool mainThreadWaits()
{
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(::getpid()));
    return call.open(QIODevice::ReadOnly) &&
           call.readLine().split(' ').value(0).trimmed() == QByteArray::number(SYS_futex);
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

// Qt says that the connection broke, on the main thread as it reads the events, just before it ends the process.
// Only that message: a warning of any other kind may come from inside a transaction.
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")) && onMainThread())
        endNow();
    if (previousHandler)
        previousHandler(type, context, message);
}

// Xlib meets the broken connection on whichever thread uses it next, and cannot go on: a call that returned would
// read replies that never came (Mesa then stops the process in Xlib's assertion). On the main thread, whose Xlib calls
// come from drawing and never from inside store work, the program ends here. Another thread (the render thread)
// stops here and wakes the main thread, whose loop ends the program; only should the main thread stay held up
// waiting for this one (Qt's render loop waits for its render thread without a bound) is the end done from here,
// while the main thread, held, does nothing.
int handleIOError(Display *)
{
    if (onMainThread())
        endNow();
    g_main_context_wakeup(g_main_context_default());
    constexpr int heldUpChecks = 20; // two seconds
    for (int held = 0; held < heldUpChecks; held = mainThreadWaits() ? held + 1 : 0)
        ::usleep(100000);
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

#include "DesktopWindow.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using testing_support::readTextFile;
using testing_support::heightOf;
using testing_support::runEventLoopUntil;
using testing_support::xConnection;

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(xConnection())).data->root;
}

xcb_atom_t atom(const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(xConnection(), xcb_intern_atom(xConnection(), 0, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_window_t window, const char *name, xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(xConnection(), xcb_get_property(xConnection(), 0, window, atom(name), type, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

quint32 cardinal(xcb_window_t window, const char *name, xcb_atom_t type)
{
    const QByteArray value = property(window, name, type);
    return value.size() == 4 ? *reinterpret_cast<const quint32 *>(value.constData()) : 0;
}

bool windowManagerRuns()
{
    return cardinal(rootWindow(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) != 0;
}

// A shown top-level window of a program, as the display knows it.
struct Client {
    xcb_window_t window;
    quint32 pid;
    QString title;
    xcb_window_t transientFor;
    QRect frame; // on the screen
};

// The shown top-level windows, bottom to top: as the window manager stacks them where one runs, else as the X
// server does.
std::vector<Client> stackingOrder()
{
    xcb_connection_t *connection = xConnection();
    std::vector<xcb_window_t> windows;
    if (windowManagerRuns()) {
        const QByteArray list = property(rootWindow(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        for (qsizetype at = 0; at + 4 <= list.size(); at += 4)
            windows.push_back(*reinterpret_cast<const xcb_window_t *>(list.constData() + at));
    } else {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, rootWindow()), nullptr), &std::free);
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::vector<Client> shown;
    for (const xcb_window_t window : windows) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
            &std::free);
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        const Reply<xcb_translate_coordinates_reply_t> onScreen(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, rootWindow(), 0, 0),
                                            nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !onScreen)
            continue;
        shown.push_back({window, cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL),
                         QString::fromUtf8(property(window, "_NET_WM_NAME", atom("UTF8_STRING"))),
                         cardinal(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW),
                         QRect(onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height)});
    }
    return shown;
}

std::optional<Client> find(auto matches)
{
    for (const Client &client : stackingOrder()) {
        if (matches(client))
            return client;
    }
    return std::nullopt;
}

// Keys and clicks as the X server's own input.
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool clickAt(QPoint point)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

// The image dialog of the real window, opened by a click on the photo button: it is the window's dialog (transient
// for it, titled, centred on it) and stays above it after a click on the window and after a URL handed over by a
// second start brings the window forward; Escape cancels it.
TEST(DialogOverWindow, TheImageDialogStaysAboveItsWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    testing_support::Sandbox sandbox;
    const QString trail = sandbox.path() + QStringLiteral("/trail.log");
    QProcessEnvironment env = testing_support::desktopWindowEnvironment(sandbox, trail);
    const QString home = sandbox.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    env.insert(QStringLiteral("HOME"), home);

    QProcess vellumo;
    vellumo.setProcessEnvironment(env);
    vellumo.setProcessChannelMode(QProcess::ForwardedChannels);
    vellumo.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {});
    ASSERT_TRUE(vellumo.waitForStarted());
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(trail).contains(QStringLiteral("geometry photoButton")); }))
        << readTextFile(trail).toStdString();
    const quint32 pid = quint32(vellumo.processId());
    const auto isWindow = [pid](const Client &c) { return c.pid == pid && c.title == QLatin1String("Vellumo"); };
    const auto isDialog = [pid](const Client &c) {
        return c.pid == pid && c.title.startsWith(QLatin1String("Scan from photo library"));
    };
    QRect photoButton;
    for (const QString &line : readTextFile(trail).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 6 && parts[1] == QLatin1String("photoButton"))
            photoButton = QRect(parts[2].toInt(), parts[3].toInt(), parts[4].toInt(), parts[5].toInt());
    }
    ASSERT_TRUE(runEventLoopUntil([&] { return find(isWindow).has_value(); }));

    ASSERT_TRUE(clickAt(photoButton.center()));
    ASSERT_TRUE(runEventLoopUntil([&] { return find(isDialog).has_value(); })) << "the dialog opens";
    const Client window = *find(isWindow);
    const Client dialog = *find(isDialog);
    EXPECT_EQ(dialog.transientFor, window.window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint off = dialog.frame.center() - window.frame.center();
    // Centred as far as the screen lets it.
    EXPECT_TRUE(std::abs(off.x()) <= 30 || dialog.frame.left() <= screen.left() + 30) << off.x();
    EXPECT_TRUE(std::abs(off.y()) <= 30 || dialog.frame.top() <= screen.top() + 30) << off.y();
    const auto dialogAbove = [&] {
        const auto order = stackingOrder();
        return heightOf(order, isDialog) > heightOf(order, isWindow);
    };
    EXPECT_TRUE(dialogAbove());

    // Another program's window, clear of both, comes on top.
    QWindow cover;
    cover.setGeometry(QRect(screen.bottomRight() - QPoint(100, 100), QSize(80, 80)));
    cover.show();
    // A window manager may hold a new window back from a program that does not have the keyboard.
    cover.raise();
    const auto isCover = [id = xcb_window_t(cover.winId())](const Client &c) { return c.window == id; };
    const auto windowAboveCover = [&] {
        const auto order = stackingOrder();
        return heightOf(order, isCover) >= 0 && heightOf(order, isWindow) > heightOf(order, isCover);
    };
    ASSERT_TRUE(runEventLoopUntil([&] {
        const auto order = stackingOrder();
        return heightOf(order, isCover) > heightOf(order, isDialog);
    }));

    // A click on the part of the window the dialog leaves free: a window manager raises the window, and its dialog
    // with it. (Without one, a click restacks nothing.)
    const QRegion free = QRegion(window.frame).subtracted(dialog.frame);
    ASSERT_FALSE(free.isEmpty());
    ASSERT_TRUE(clickAt(free.begin()->center()));
    if (windowManagerRuns()) {
        ASSERT_TRUE(runEventLoopUntil(windowAboveCover));
    }
    EXPECT_TRUE(dialogAbove()) << "after a click on the window";

    // Covered again; a second start (no URL: an empty request) brings the window forward, and its dialog above it.
    cover.hide();
    cover.show();
    cover.raise();
    ASSERT_TRUE(runEventLoopUntil([&] { return !windowAboveCover(); }));
    QProcess newcomer;
    newcomer.setProcessEnvironment(env);
    newcomer.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {});
    ASSERT_TRUE(newcomer.waitForFinished(60000));
    EXPECT_EQ(newcomer.exitCode(), 0) << newcomer.readAllStandardError().toStdString();
    ASSERT_TRUE(runEventLoopUntil(windowAboveCover));
    EXPECT_TRUE(runEventLoopUntil(dialogAbove)) << "after a second start";

    // The dialog has the keyboard: Escape cancels it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(runEventLoopUntil([&] { return !find(isDialog).has_value(); }));

    ::kill(pid_t(vellumo.processId()), SIGTERM);
    ASSERT_TRUE(vellumo.waitForFinished(60000));
    EXPECT_EQ(vellumo.exitCode(), 0);
}

/*
 * Checks that a second start of the program raises its running window above a window that covers
 * it, both when handed a URL and with no arguments. stackingOrder asks the X server for the root
 * window's children, bottom to top, and pairs each viewable one with its _NET_WM_PID. This lets
 * the test find the program's window by process id and its own cover window by window id. For each
 * set of arguments, the cover is raised and the test waits until it sits above the program. A
 * second process then runs to completion, after which the program's window must end above the
 * cover. Finally the trail must record the URL.
 */
#include "DesktopWindow.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

using testing_support::readTextFile;
using testing_support::heightOf;
using testing_support::runEventLoopUntil;
using testing_support::xConnection;

namespace {

// The shown top-level windows, bottom to top as the X server stacks them, with the process each belongs to.
struct Shown {
    xcb_window_t window;
    // Stays 0 when the window has no 4-byte _NET_WM_PID value, so such windows never match the
    // program's process id.
    quint32 pid;
};
// Returns an empty list if either the atom or the tree reply is missing; otherwise the children
// come back in the order the server stacks them.
std::vector<Shown> stackingOrder()
{
    xcb_connection_t *connection = xConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto pidAtom = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, 11, "_NET_WM_PID"), nullptr), &std::free);
    const auto tree = std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    std::vector<Shown> shown;
    if (!tree || !pidAtom)
        return shown;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)>(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &std::free);
        // Unmapped or unviewable windows are skipped, so only shown windows take part in the
        // order.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const auto property = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, children[i], pidAtom->atom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr),
            &std::free);
        quint32 pid = 0;
        // Only an exactly 4-byte value is read as a quint32; any other length leaves pid at 0.
        if (property && xcb_get_property_value_length(property.get()) == 4)
            pid = *static_cast<const quint32 *>(xcb_get_property_value(property.get()));
        shown.push_back({children[i], pid});
    }
    return shown;
}

} // namespace

// As on a desktop: another program's window covers the running window; a URL handed to the window brings it to the
// top, and so does a second start without one (a second click on the launcher).
TEST(Desktop, AURLOrASecondStartHandedToTheRunningWindowBringsItAboveTheWindowThatCoveredIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    testing_support::Sandbox sandbox;
    const QString trail = sandbox.path() + QStringLiteral("/trail.log");
    const QProcessEnvironment env = testing_support::desktopWindowEnvironment(sandbox, trail);

    QProcess vellumo;
    vellumo.setProcessEnvironment(env);
    vellumo.setProcessChannelMode(QProcess::ForwardedChannels);
    vellumo.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), {});
    ASSERT_TRUE(vellumo.waitForStarted());
    ASSERT_TRUE(runEventLoopUntil([&] { return readTextFile(trail).contains(QStringLiteral("window drawn")); }))
        << readTextFile(trail).toStdString();
    // The program's window id is not known to the test, so its window is found through the process
    // id the X property carries.
    const auto isVellumo = [pid = quint32(vellumo.processId())](const Shown &s) { return s.pid == pid; };

    // Another program's window over the whole screen.
    QWindow cover;
    // Sized to the whole screen so the program's window is fully covered.
    cover.setGeometry(QRect(QPoint(0, 0), cover.screen()->size()));
    cover.show();
    const auto isCover = [id = xcb_window_t(cover.winId())](const Shown &s) { return s.window == id; };

    // The first pass hands over a URL, the second nothing at all, as a second click on the
    // launcher would.
    for (const QStringList &arguments : {QStringList{QStringLiteral("vellumo://scan?n=FORWARD")}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        cover.raise();
        // Each pass starts with the cover above the program's window, so a raise seen afterwards
        // can only come from the newcomer.
        ASSERT_TRUE(runEventLoopUntil([&] {
            const auto order = stackingOrder();
            return heightOf(order, isVellumo) >= 0 && heightOf(order, isCover) > heightOf(order, isVellumo);
        }));

        QProcess newcomer;
        newcomer.setProcessEnvironment(env);
        newcomer.start(QStringLiteral(VELLUMO_BIN_DIR "/vellumo"), arguments);
        // The newcomer is expected to hand its arguments over and exit on its own with code 0,
        // within 60 seconds.
        ASSERT_TRUE(newcomer.waitForFinished(60000));
        EXPECT_EQ(newcomer.exitCode(), 0) << newcomer.readAllStandardError().toStdString();
        EXPECT_TRUE(runEventLoopUntil([&] {
            const auto order = stackingOrder();
            return heightOf(order, isVellumo) > heightOf(order, isCover);
        }));
    }
    // The URL from the first pass reached the running window, which logs it to the trail.
    EXPECT_TRUE(readTextFile(trail).contains(QStringLiteral("vellumo://scan?n=FORWARD")));

    ::kill(pid_t(vellumo.processId()), SIGTERM);
    ASSERT_TRUE(vellumo.waitForFinished(60000));
    EXPECT_EQ(vellumo.exitCode(), 0);
}

#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t root, xcb_client_message_event_t event)
{
    event.response_type = XCB_CLIENT_MESSAGE;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// On X the window manager weighs a request for the focus by the time the user started the asking program, which its
// startup id carries ("..._TIME<time>"); that start is also over once the window has come, which ends the desktop's
// waiting cursor.
void activateOnX(QWindow *window, const QByteArray &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || startupId.isEmpty())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, uint32_t(startupId.size()), startupId.constData());

    const qsizetype timeAt = startupId.lastIndexOf("_TIME");
    bool hasTime = false;
    const uint time = timeAt < 0 ? 0 : startupId.mid(timeAt + 5).toUInt(&hasTime);
    if (hasTime) {
        xcb_client_message_event_t activate{};
        activate.format = 32;
        activate.window = id;
        activate.type = atom(connection, "_NET_ACTIVE_WINDOW");
        activate.data.data32[0] = 1; // asked by an application
        activate.data.data32[1] = time;
        sendToRoot(connection, root, activate);
    }

    // The start is over: a text sent in pieces of 20 bytes, the first marked as the beginning, ending with a zero.
    QByteArray message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += "\"";
    message += '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t piece{};
        piece.format = 8;
        piece.window = id;
        piece.type = at == 0 ? begin : more;
        std::memcpy(piece.data.data8, message.constData() + at, size_t(std::min<qsizetype>(20, message.size() - at)));
        sendToRoot(connection, root, piece);
    }
    xcb_flush(connection);
}

// The shown windows that belong to the window (its dialogs, and theirs), those nearer the window first.
QList<QWindow *> ownedWindows(QWindow *window)
{
    QList<QWindow *> owned;
    QList<QWindow *> owners{window};
    while (!owners.isEmpty()) {
        QWindow *owner = owners.takeFirst();
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->transientParent() == owner && candidate->isVisible() && !owned.contains(candidate)) {
                owned << candidate;
                owners << candidate;
            }
        }
    }
    return owned;
}

} // namespace

void bringForward(QWindow *window, const QString &startupId, const QString &activationToken)
{
    if (!window)
        return;
    // On Wayland, Qt asks for the focus with the token it finds here.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    // Its dialogs stay above it, and the one that blocks it takes the keyboard.
    QWindow *focused = window;
    for (QWindow *owned : ownedWindows(window)) {
        owned->raise();
        if (owned->modality() != Qt::NonModal)
            focused = owned;
    }
    focused->requestActivate();
    activateOnX(window, startupId.toUtf8());
}

} // namespace platform

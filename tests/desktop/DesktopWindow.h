#pragma once

#include "support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QUuid>

#include <xcb/xcb.h>

#include <cstddef>

namespace testing_support {

// The real window as a desktop starts it: on this X display with OpenGL, in the sandbox's folders and a runtime
// folder of its own, writing its trail (the URLs it takes, what it drew) to TRAIL.
inline QProcessEnvironment desktopWindowEnvironment(const Sandbox &sandbox, const QString &trail)
{
    const QString runtime = sandbox.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
    env.insert(QStringLiteral("VELLUMO_INSTANCE_NAME"),
               QStringLiteral("vellumo-desktop-") + QUuid::createUuid().toString(QUuid::Id128));
    env.insert(QStringLiteral("VELLUMO_APP_GROUP_DIR"), sandbox.appGroup());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), sandbox.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), sandbox.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("VELLUMO_URL_LOG"), trail);
    return env;
}

// The test's own connection to the X display.
inline xcb_connection_t *xConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Where the first window the test matches stands in a stacking order (bottom first); -1 when it is not there.
template <typename Order, typename Matches>
int heightOf(const Order &order, Matches matches)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (matches(order[i]))
            return int(i);
    }
    return -1;
}

} // namespace testing_support

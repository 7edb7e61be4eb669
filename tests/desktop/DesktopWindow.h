#pragma once

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QUuid>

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

} // namespace testing_support

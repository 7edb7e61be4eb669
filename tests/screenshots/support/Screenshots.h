#pragma once

// Writing screenshots for people to look at: PNGs in <build>/screenshots/. The OpenGL run draws on a real X display
// (xvfb-run), so shadows, blur and masks render. Header-only.

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QString>

namespace screenshots {

// Whether shader effects render here; offscreen they silently vanish.
inline bool rendersEffects()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The OpenGL run's pictures are the ones to look at; the software renderer's go to software/ beside them, so that
// the two runs never write the same file.
inline QString outputFolder()
{
    const QString folder = QDir::cleanPath(QStringLiteral(VELLUMO_BIN_DIR "/../screenshots") +
                                           (rendersEffects() ? QString() : QStringLiteral("/software")));
    QDir().mkpath(folder);
    return folder;
}

// Renders the window and writes <name>.png; the path written, or empty on failure.
inline QString save(QQuickWindow &window, const QString &name)
{
    window.grabWindow(); // the first frame fills the effects' layers
    const QImage image = window.grabWindow();
    const QString path = outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    return !image.isNull() && image.save(path) ? path : QString();
}

// QML that shows a screen as a person sees it: the view of the given QML type (of the module that is imported),
// given its object as the host's required property "view", presented in a sheet over the window of its presenter.
inline QByteArray sheetHostQml(const char *module, const char *viewType)
{
    return QByteArray(R"(
import QtQuick
import Vellumo.Platform
import )") + module + R"(

Item {
    id: host
    required property QtObject view

    Rectangle {
        anchors.fill: parent
        color: host.view.environment.theme.secondaryBackground
    }
    Sheet {
        environment: host.view.environment
        presentation: host.view.presentation
        isPresented: true

        )" + viewType + R"( {
            anchors.fill: parent
            view: host.view
        }
    }
}
)";
}

} // namespace screenshots

#pragma once

// Writing screenshots for people to look at: PNGs in <build>/screenshots/. The program runs under a real X display
// (xvfb-run), so shadows, blur and masks render. Header-only.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QString>

namespace screenshots {

inline QString outputFolder()
{
    const QString folder = QDir::cleanPath(QStringLiteral(VELLUMO_BIN_DIR "/../screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// Whether shader effects render here; offscreen they silently vanish.
inline bool rendersEffects()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// Renders the window and writes <name>.png; the path written, or empty on failure.
inline QString save(QQuickWindow &window, const QString &name)
{
    window.grabWindow(); // the first frame fills the effects' layers
    const QImage image = window.grabWindow();
    const QString path = outputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    return !image.isNull() && image.save(path) ? path : QString();
}

} // namespace screenshots

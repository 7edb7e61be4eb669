#pragma once

// Writing screenshots for people to look at: PNGs in <build>/screenshots/. The OpenGL run draws on a real X display
// (xvfb-run), so shadows, blur and masks render. Header-only.

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>

#include <algorithm>
#include <cstdlib>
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

// What an item covers in a picture of its window (in the picture's pixels).
inline QRect pixelsOf(const QImage &image, const QQuickItem *item)
{
    const QRectF frame = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal scale = image.devicePixelRatio();
    return QRect(QPointF(frame.topLeft() * scale).toPoint(), QPointF(frame.bottomRight() * scale).toPoint())
        .intersected(image.rect());
}

// The colour drawn at a point of the window.
inline QColor colourAt(const QImage &image, QPointF scenePoint)
{
    const QPoint pixel = (scenePoint * image.devicePixelRatio()).toPoint();
    return image.rect().contains(pixel) ? image.pixelColor(pixel) : QColor();
}

// How far apart two colours are: the largest difference of their channels (0 to 255).
inline int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// How far apart the lightest and the darkest pixel of a part of the picture lie (0 to 255).
inline int contrastIn(const QImage &image, const QRect &part)
{
    const QRect area = part.intersected(image.rect());
    int lightest = 0;
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            lightest = std::max(lightest, grey);
            darkest = std::min(darkest, grey);
        }
    }
    return area.isEmpty() ? 0 : lightest - darkest;
}

// The item's part of the picture holds a drawing (text, a code, an edge), not one flat colour: its lightest and
// darkest pixels lie at least `contrast` apart.
inline bool drawsSomething(const QImage &image, const QQuickItem *item, int contrast = 60)
{
    return item && item->isVisible() && contrastIn(image, pixelsOf(image, item)) >= contrast;
}

// A drag indicator is drawn where the item stands: its centre stands out from the sheet 10 points below it.
inline bool drawsIndicator(const QImage &image, const QQuickItem *indicator)
{
    if (!indicator || !indicator->isVisible() || indicator->opacity() < 1)
        return false;
    const QPointF centre = indicator->mapToScene(QPointF(indicator->width() / 2, indicator->height() / 2));
    return distance(colourAt(image, centre), colourAt(image, centre + QPointF(0, 10))) >= 12;
}

} // namespace screenshots

/*
 * Paints a QImage in a Quick item. Each setter goes through assignProperty, which signals the
 * change, and repaints only when the value changed; paint places the image with targetRect and
 * clips to a rounded rectangle when radius is above zero.
 */
#include "ImageView.h"

#include "platform/foundation/AssignProperty.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

ImageView::ImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImageView::setImage(const QImage &image)
{
    if (!platform::assignProperty(m_image, image, this, &ImageView::imageChanged))
        return;
    update();
}

void ImageView::setStretch(bool stretch)
{
    if (!platform::assignProperty(m_stretch, stretch, this, &ImageView::stretchChanged))
        return;
    update();
}

void ImageView::setRadius(double radius)
{
    // Radius compares fuzzily, so tiny floating-point differences neither signal nor repaint.
    if (!platform::assignProperty(m_radius, radius, this, &ImageView::radiusChanged, platform::fuzzyEqual))
        return;
    update();
}

QRectF ImageView::targetRect(QSizeF imageSize, QSizeF itemSize, bool stretch)
{
    // Example: a 200×100 image in a 100×100 item scales to 100×50 at (0, 25); an empty image size
    // fills the item.
    if (stretch || imageSize.isEmpty())
        return QRectF(QPointF(0, 0), itemSize);
    const QSizeF scaled = imageSize.scaled(itemSize, Qt::KeepAspectRatio);
    return QRectF(QPointF((itemSize.width() - scaled.width()) / 2, (itemSize.height() - scaled.height()) / 2), scaled);
}

void ImageView::paint(QPainter *painter)
{
    // A null image draws nothing.
    if (m_image.isNull())
        return;
    const QRectF target = targetRect(m_image.size(), size(), m_stretch);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, m_radius, m_radius);
        painter->setClipPath(clip);
    }
    painter->drawImage(target, m_image);
}

} // namespace platform

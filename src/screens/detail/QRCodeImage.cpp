/*
 * Paints the image property scaled to fit the item with its aspect ratio kept and centred;
 * setImage repaints only when assignProperty reports a change, and aspectRatio lets QML size the
 * card before painting.
 */
#include "QRCodeImage.h"

#include "platform/foundation/AssignProperty.h"

#include <QPainter>

namespace screens {

QRCodeImage::QRCodeImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void QRCodeImage::setImage(const QImage &image)
{
    if (!platform::assignProperty(m_image, image, this, &QRCodeImage::imageChanged))
        return;
    update();
}

double QRCodeImage::aspectRatio() const
{
    if (m_image.isNull() || m_image.width() == 0)
        return 1.0;
    return double(m_image.height()) / m_image.width();
}

void QRCodeImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // E.g. a 100×100 image in a 300×200 item fits as 200×200, placed at x 50, y 0.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

} // namespace screens

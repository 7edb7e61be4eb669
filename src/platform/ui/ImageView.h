#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// An image made in C++ (a QImage) drawn in QML: fitted into the item with its aspect ratio kept, or stretched to
// fill it, and clipped to rounded corners of the given radius.
class ImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch NOTIFY stretchChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit ImageView(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    // Where the image lands in an item of the given size.
    static QRectF targetRect(QSizeF imageSize, QSizeF itemSize, bool stretch);

    void paint(QPainter *painter) override;

signals:
    void imageChanged();
    void stretchChanged();
    void radiusChanged();

private:
    QImage m_image;
    bool m_stretch = false;
    double m_radius = 0;
};

} // namespace platform

#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// Draws a QImage fitted into the item, keeping its aspect ratio, centred.
class QRCodeImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    // Height over width of the image; 1 for an empty one, so an empty code still gets a square card.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY imageChanged)

public:
    explicit QRCodeImage(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    double aspectRatio() const;

    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

} // namespace screens

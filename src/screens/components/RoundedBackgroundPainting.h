#pragma once

#include "AddRoundedBackground.h"
#include "RoundedBackgroundPicture.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// Draws an AddRoundedBackground as its shared picture (RoundedBackgroundPicture), the same under every renderer. The
// item covers the card and the room of its shadow: shadowMargin on each side. The animated values of the pressed look
// come from QML.
class RoundedBackgroundPainting : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(screens::AddRoundedBackground *object READ object WRITE setObject NOTIFY objectChanged)
    Q_PROPERTY(double sheenOpacity READ sheenOpacity WRITE setSheenOpacity NOTIFY lookChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY lookChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY lookChanged)
    Q_PROPERTY(int shadowMargin READ shadowMargin CONSTANT)

public:
    explicit RoundedBackgroundPainting(QQuickItem *parent = nullptr);

    AddRoundedBackground *object() const { return m_object; }
    void setObject(AddRoundedBackground *object);
    double sheenOpacity() const { return m_sheenOpacity; }
    void setSheenOpacity(double opacity);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    int shadowMargin() const { return roundedBackgroundShadowMargin; }

    // What is drawn now; empty without an object or a size.
    RoundedBackgroundLook look() const;
    void paint(QPainter *painter) override;

signals:
    void objectChanged();
    void lookChanged();

private:
    void setLookValue(double &value, double to);

    QPointer<AddRoundedBackground> m_object;
    QMetaObject::Connection m_appearance;
    double m_sheenOpacity = 0;
    double m_shadowOpacity = 0;
    double m_shadowRadius = 0;
};

} // namespace screens

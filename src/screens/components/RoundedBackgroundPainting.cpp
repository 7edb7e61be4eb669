/*
 * A painted Quick item that builds a RoundedBackgroundLook from the attached AddRoundedBackground
 * and three animated values set from QML, then paints the picture roundedBackgroundPicture returns
 * for it. Size changes, the object's appearance changes and the animated setters all lead to
 * update(), and paint rebuilds the look from the current state.
 */
#include "RoundedBackgroundPainting.h"

#include "RoundedBackgroundColors.h"

#include <QPainter>
#include <QQuickWindow>

namespace screens {

RoundedBackgroundPainting::RoundedBackgroundPainting(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Width and height feed look.size, so a resize must repaint.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
    connect(this, &RoundedBackgroundPainting::lookChanged, this, [this] { update(); });
}

void RoundedBackgroundPainting::setObject(AddRoundedBackground *object)
{
    if (m_object == object)
        return;
    // Dropping the old connection stops a replaced object's appearance changes from repainting
    // this item.
    disconnect(m_appearance);
    m_object = object;
    if (object)
        m_appearance = connect(object, &AddRoundedBackground::appearanceChanged, this,
                               &RoundedBackgroundPainting::lookChanged);
    emit objectChanged();
    // A new object, or none, changes the whole look.
    emit lookChanged();
}

void RoundedBackgroundPainting::setLookValue(double &value, double to)
{
    // Nearly equal values are ignored to avoid repaints. Because qFuzzyCompare is relative, values
    // near zero still count as changed.
    if (qFuzzyCompare(value, to))
        return;
    value = to;
    emit lookChanged();
}

void RoundedBackgroundPainting::setSheenOpacity(double opacity)
{
    setLookValue(m_sheenOpacity, opacity);
}

void RoundedBackgroundPainting::setShadowOpacity(double opacity)
{
    setLookValue(m_shadowOpacity, opacity);
}

void RoundedBackgroundPainting::setShadowRadius(double radius)
{
    setLookValue(m_shadowRadius, radius);
}

RoundedBackgroundLook RoundedBackgroundPainting::look() const
{
    RoundedBackgroundLook look;
    if (!m_object)
        return look;
    // The card is the item minus the shadow margin on each side, e.g. a 200×82 item gives a 168×50
    // card.
    look.size = QSizeF(width() - 2 * roundedBackgroundShadowMargin, height() - 2 * roundedBackgroundShadowMargin);
    // Before the item has a window, the device pixel ratio is taken as 1.
    look.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1;
    look.radius = m_object->radius();
    look.fillColor = m_object->fillColor();
    // The rim is derived from the colour scheme, not read from the object.
    look.stroke = roundedBackgroundStrokeGradient(m_object->colorScheme());
    look.strokeLineWidth = m_object->strokeLineWidth();
    look.sheenOpacity = m_sheenOpacity;
    look.sheenBlurRadius = m_object->sheenBlurRadius();
    look.innerGlowLineWidth = m_object->innerGlowLineWidth();
    look.innerGlowOpacity = m_object->innerGlowOpacity();
    look.innerGlowBlurRadius = m_object->innerGlowBlurRadius();
    look.shadowOpacity = m_shadowOpacity;
    look.shadowRadius = m_shadowRadius;
    return look;
}

void RoundedBackgroundPainting::paint(QPainter *painter)
{
    const QImage picture = roundedBackgroundPicture(look());
    // An empty look (no object, or too small) yields a null picture, and nothing is drawn.
    if (!picture.isNull())
        painter->drawImage(QPointF(0, 0), picture);
}

} // namespace screens

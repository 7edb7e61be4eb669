/*
 * Filters the area's window for wheel events, and follows the area when it moves to another
 * window. A wheel turned towards the user, over the area, while focus is inside it, asks
 * SheetRules::detentAbove for the next height from the sheet's own properties. It writes that
 * height back as selectedDetent. Every other wheel event passes on untouched.
 */
#include "SheetWheel.h"

#include "SheetRules.h"

#include <QWheelEvent>

namespace platform {

SheetWheel::SheetWheel(QObject *parent)
    : QObject(parent)
{
}

void SheetWheel::setSheet(QObject *sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit sheetChanged();
}

void SheetWheel::setArea(QQuickItem *area)
{
    if (m_area == area)
        return;
    // Only the old area's connections to this object are dropped.
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (area)
        connect(area, &QQuickItem::windowChanged, this, &SheetWheel::watchWindow);
    // Called directly so the filter moves to the current window now; windowChanged handles later
    // moves.
    watchWindow(area ? area->window() : nullptr);
    emit areaChanged();
}

void SheetWheel::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool SheetWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || watched != m_window || !m_sheet || !m_area || !m_area->isVisible())
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // A y delta of zero or more passes through, as do other directions.
    if (wheel->angleDelta().y() >= 0)
        return false;
    QQuickItem *focus = m_window->activeFocusItem();
    // Focus must be in the area, so only the sheet holding the keyboard reacts.
    if (!focus || (focus != m_area && !m_area->isAncestorOf(focus)))
        return false;
    if (!m_area->contains(m_area->mapFromScene(wheel->position())))
        return false;
    const QString next = SheetRules::detentAbove(m_sheet->property("detents").toStringList(),
                                                 m_sheet->property("selectedDetent").toString(),
                                                 m_sheet->property("windowHeight").toDouble(),
                                                 m_sheet->property("largestHeight").toDouble());
    if (next.isEmpty())
        return false;
    // The event is consumed so the content does not also scroll. At the highest detent the text
    // above is empty, and the wheel reaches the content.
    m_sheet->setProperty("selectedDetent", next);
    return true;
}

} // namespace platform

/*
 * Tracks one press at a time: a press records the start, and moves update the translation. The
 * gesture activates once the distance reaches the minimum, and the release ends it. On activation
 * isActiveChanged is emitted before activeChanged, then changed follows.
 */
#include "SimultaneousDrag.h"

#include <QLineF>

namespace platform {

SimultaneousDrag::SimultaneousDrag(double minimumDistance, Changed changed, ActiveChanged activeChanged,
                                   QObject *parent)
    : QObject(parent)
    , m_minimumDistance(minimumDistance)
    , m_changed(std::move(changed))
    , m_activeChanged(std::move(activeChanged))
{
}

void SimultaneousDrag::pointerPressed(QPointF position)
{
    // A press while one is held (a second finger) changes nothing.
    if (m_pressed)
        return;
    m_pressed = true;
    m_start = position;
    m_translation = QSizeF(0, 0);
}

void SimultaneousDrag::pointerMoved(QPointF position)
{
    if (!m_pressed)
        return;
    m_translation = QSizeF(position.x() - m_start.x(), position.y() - m_start.y());
    if (!m_active) {
        // With a minimum of 10, a move by (6, 8) has length 10 and activates. The translation is
        // still measured from the press.
        if (QLineF(m_start, position).length() < m_minimumDistance)
            return;
        m_active = true;
        emit isActiveChanged();
        if (m_activeChanged)
            m_activeChanged(true, m_translation);
    }
    if (m_changed)
        m_changed(m_translation);
}

void SimultaneousDrag::pointerReleased(QPointF position)
{
    if (!m_pressed)
        return;
    // The release is replayed as a move, so one call can both start and end a gesture when no
    // moves arrived.
    pointerMoved(position);
    m_pressed = false;
    // A press that never moved far enough ends without any signal or callback.
    if (!m_active)
        return;
    m_active = false;
    emit isActiveChanged();
    if (m_activeChanged)
        m_activeChanged(false, m_translation);
}

} // namespace platform

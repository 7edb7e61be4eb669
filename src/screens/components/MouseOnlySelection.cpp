/*
 * Filters one target item's mouse events and turns away those whose pointing device is a touch
 * screen, so mouse input alone reaches the item.
 */
#include "screens/components/MouseOnlySelection.h"

#include <QMouseEvent>
#include <QPointingDevice>

namespace screens {

void MouseOnlySelection::setTarget(QQuickItem *target)
{
    // Setting the same target again emits nothing.
    if (m_target == target)
        return;
    // The filter is removed from the old item, so only one item is filtered at a time.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    emit targetChanged();
}

bool MouseOnlySelection::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const QPointingDevice *device = static_cast<QMouseEvent *>(event)->pointingDevice();
        // An event with no device passes through as a mouse event.
        if (device && device->type() == QInputDevice::DeviceType::TouchScreen) {
            // Refused, not taken: delivery goes on to the items beneath.
            event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    // All other events go to the base filter unchanged.
    return QObject::eventFilter(watched, event);
}

} // namespace screens

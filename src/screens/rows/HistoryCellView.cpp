/*
 * Drives one swipe-to-delete row. QML forwards taps, keys and drag events, and the row turns them
 * into a horizontal offset, a prepared-to-delete state and the show or delete action. A drag
 * continues from the row's current offset and is clamped to the left. On release the row either
 * slides off by the screen width and deletes, or springs back to zero. Taps light the pressed
 * background briefly and are ignored while the row is prepared to delete.
 */
#include "HistoryCellView.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/runtime/MainQueue.h"
#include "platform/ui/FocusRules.h"
#include "platform/ui/Haptics.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPointer>
#include <QPointingDevice>
#include <QScreen>

namespace screens {

HistoryCellView::HistoryCellView(std::optional<QString> title, QString url, Action showAction, Action deleteAction,
                                 platform::Environment *environment, QObject *parent)
    : CodeRowView(std::move(title), std::move(url), parent)
    , m_showAction(std::move(showAction))
    , m_deleteAction(std::move(deleteAction))
    , m_environment(environment)
    , m_background(new AddRoundedBackground(environment, cornerRadius, false, this))
{
    // The width comes from the primary screen only when a GUI application exists; otherwise it
    // stays 0 until QML sets it.
    if (const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr)
        m_screenWidth = screen->size().width();
    // The background's pressed look follows isTapped.
    connect(this, &HistoryCellView::isTappedChanged, this, [this] { m_background->setIsPressed(m_isTapped); });
}

void HistoryCellView::setScreenWidth(double width)
{
    platform::assignProperty(m_screenWidth, width, this, &HistoryCellView::screenWidthChanged);
}

void HistoryCellView::tapReleased(QPointF pressPosition, QPointF releasePosition)
{
    // Press at (0,0) and release at (15,10) is about 18 apart, a tap; release at (20,10) is about
    // 22.4, so no tap.
    if (QLineF(pressPosition, releasePosition).length() <= minimumDragDistance)
        tap();
}

void HistoryCellView::tap()
{
    // A row dragged past the delete limit takes no taps.
    if (m_isPreparedToDelete)
        return;
    setIsTapped(true);
    if (m_showAction)
        m_showAction();
    // Not cancelled when the row goes away; the guard keeps it from touching a row that is gone.
    QPointer<HistoryCellView> self(this);
    platform::MainQueue::asyncAfter(tapHighlightDuration, [self] {
        if (self)
            self->setIsTapped(false);
    });
}

void HistoryCellView::setIsGestureActive(bool active)
{
    if (!platform::assignProperty(m_isGestureActive, active, this, &HistoryCellView::isGestureActiveChanged))
        return;
    // Ended without the drag-ended step: the toolkit cancelled the drag. The row goes fully back to rest, so it
    // never keeps ignoring taps or starts its next drag from a stale place.
    if (!active && !m_gestureIdle)
        returnToRest();
}

bool HistoryCellView::keyPressed(int key, bool autoRepeat, QQuickItem *row)
{
    if (autoRepeat)
        return false;
    if (platform::FocusRules::pressesControl(key)) {
        tap();
        return true;
    }
    // Other keys, or a row without a delete action, are left for the list to handle.
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || !m_deleteAction)
        return false;
    // Focus moves on before the row slides out and is deleted.
    platform::FocusRules::handOn(row);
    setCurrentLocation(-m_screenWidth, true);
    m_deleteAction();
    return true;
}

void HistoryCellView::dragChanged(double translationX)
{
    if (!m_deleteAction || !m_isGestureActive)
        return;
    // The first change after rest records the starting offset, so a new drag continues from
    // wherever the row sits.
    if (m_gestureIdle) {
        setGestureIdle(false);
        m_startDragLocation = m_currentLocation;
    }
    // Start 0 with translation -250 gives -250, past -200, so the row is prepared; translation +30
    // clamps to 0, as there is no swipe to the right.
    const double x = std::min(0.0, m_startDragLocation + translationX);
    // The haptic plays once, on crossing the limit, not on every move beyond it.
    if (!m_isPreparedToDelete && x < deleteLimit) {
        setIsPreparedToDelete(true);
        platform::Haptics::shared().play(platform::Haptics::Feedback::LightImpact);
    }
    setCurrentLocation(x, false);
}

void HistoryCellView::dragEnded()
{
    if (!m_deleteAction || !m_isGestureActive)
        return;
    setGestureIdle(true);
    // The last offset decides: -210 deletes, while -150 springs back and clears the prepared
    // state.
    if (m_currentLocation < deleteLimit) {
        setCurrentLocation(-m_screenWidth, true);
        m_deleteAction();
    } else {
        setIsPreparedToDelete(false);
        setCurrentLocation(0, true);
    }
}

void HistoryCellView::dragGrabChanged(int transition)
{
    switch (QPointingDevice::GrabTransition(transition)) {
    case QPointingDevice::GrabExclusive:
        setIsGestureActive(true);
        break;
    case QPointingDevice::UngrabExclusive:
        // dragEnded runs while the gesture is still active, because it does nothing once inactive;
        // it leaves the gesture idle, so the deactivation that follows does not reset the row
        // again.
        dragEnded();
        setIsGestureActive(false);
        break;
    case QPointingDevice::CancelGrabExclusive:
        // A cancel skips dragEnded, so the gesture is not idle and setIsGestureActive returns the
        // row to rest.
        setIsGestureActive(false);
        break;
    default:
        break;
    }
}

void HistoryCellView::returnToRest()
{
    setGestureIdle(true);
    setIsPreparedToDelete(false);
    setCurrentLocation(0, true);
}

void HistoryCellView::setCurrentLocation(double location, bool animated)
{
    // Both values are compared, so a change of the animation flag alone at the same offset still
    // notifies.
    if (m_currentLocation == location && m_animatesLocation == animated)
        return;
    m_currentLocation = location;
    m_animatesLocation = animated;
    emit currentLocationChanged();
}

void HistoryCellView::setGestureIdle(bool idle)
{
    platform::assignProperty(m_gestureIdle, idle, this, &HistoryCellView::gestureIdleChanged);
}

void HistoryCellView::setIsPreparedToDelete(bool prepared)
{
    platform::assignProperty(m_isPreparedToDelete, prepared, this, &HistoryCellView::isPreparedToDeleteChanged);
}

void HistoryCellView::setIsTapped(bool tapped)
{
    platform::assignProperty(m_isTapped, tapped, this, &HistoryCellView::isTappedChanged);
}

} // namespace screens

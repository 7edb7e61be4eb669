/*
 * Turns the pointer and key events its QML forwards into row gestures. A press starts a one-shot
 * timer; if it fires before the pointer strays more than maximumPressMovement or lets go, the row
 * counts as lifted and dragAction gets the frame last recorded by observeFrame. A lifted press
 * suppresses the tap that tapEnded would report, while a plain tap lights the row through the
 * background for tapHighlightDuration. Return, Enter and Space reach the same tap path; Alt+Up and
 * Alt+Down go to the move action.
 */
#include "FavoriteCellView.h"

#include "platform/ui/FocusRules.h"

#include <QLineF>

namespace screens {

FavoriteCellView::FavoriteCellView(std::optional<QString> title, QString url, TapAction tapAction,
                                   DragAction dragAction, platform::Environment *environment, QObject *parent)
    : CodeRowView(std::move(title), std::move(url), parent)
    , m_tapAction(std::move(tapAction))
    , m_dragAction(std::move(dragAction))
    , m_environment(environment)
    , m_background(new AddRoundedBackground(environment, cornerRadius, false, this))
{
}

FavoriteCellView::~FavoriteCellView()
{
    // Stops a pending long-press timer so it cannot fire for a row being destroyed.
    cancelLongPress();
}

void FavoriteCellView::handleRowTap()
{
    setIsTapped(true);
    if (m_tapAction)
        m_tapAction();
    // The row is unlit after the delay through a QPointer, so a row destroyed meanwhile is
    // skipped.
    QPointer<FavoriteCellView> self(this);
    platform::MainQueue::asyncAfter(tapHighlightDuration, [self] {
        if (self)
            self->setIsTapped(false);
    });
}

bool FavoriteCellView::keyPressed(int key, int modifiers, bool autoRepeat)
{
    // Masking KeypadModifier lets Alt with the keypad arrows count too; any other extra modifier
    // fails the equality.
    const bool alt = (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (m_moveAction)
            m_moveAction(key == Qt::Key_Up ? -1 : 1);
        // Reported as taken even when no move action is set.
        return true;
    }
    // Held keys never tap again through auto-repeat.
    if (autoRepeat || !platform::FocusRules::pressesControl(key))
        return false;
    handleRowTap();
    return true;
}

void FavoriteCellView::tapEnded()
{
    if (!m_pressLifted)
        handleRowTap();
}

void FavoriteCellView::pressBegan(double x, double y)
{
    cancelLongPress();
    m_pressStart = QPointF(x, y);
    m_pressLifted = false;
    QPointer<FavoriteCellView> self(this);
    m_longPress = platform::Timer::scheduledTimer(minimumPressDuration, [self](platform::Timer &) {
        if (!self)
            return;
        // The timer is dropped before the lift, so a later cancelLongPress finds nothing to
        // invalidate.
        self->m_longPress.reset();
        self->m_pressLifted = true;
        if (self->m_dragAction)
            self->m_dragAction(self->m_thisCellPosition, self->m_thisCellHeight);
    });
}

void FavoriteCellView::pressMoved(double x, double y)
{
    if (m_longPress && QLineF(m_pressStart, QPointF(x, y)).length() > maximumPressMovement)
        cancelLongPress();
}

void FavoriteCellView::pressEnded()
{
    cancelLongPress();
}

void FavoriteCellView::observeFrame(double minY, double height)
{
    if (m_thisCellPosition == minY && m_thisCellHeight == height)
        return;
    m_thisCellPosition = minY;
    m_thisCellHeight = height;
    emit frameChanged();
}

void FavoriteCellView::setIsTapped(bool tapped)
{
    if (m_isTapped == tapped)
        return;
    m_isTapped = tapped;
    m_background->setIsPressed(tapped);
    emit isTappedChanged();
}

void FavoriteCellView::cancelLongPress()
{
    if (m_longPress) {
        m_longPress->invalidate();
        m_longPress.reset();
    }
}

} // namespace screens

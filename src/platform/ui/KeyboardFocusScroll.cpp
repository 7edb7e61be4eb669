/*
 * Keeps the item that keyboard focus reached inside a Flickable in view. setFlickable follows the
 * flickable's window; that window's focus changes pick the followed item, and each afterAnimating
 * frame checks it again, scrolling through FocusRules' shared animation when it is out of view.
 * Pointer input, scroll keys and focus leaving the item end the following.
 */
#include "KeyboardFocusScroll.h"

#include "FocusRules.h"
#include "SheetRules.h"

#include <QQuickWindow>

#include <cmath>

namespace platform {
namespace {

// Less than this is no move at all.
constexpr double still = 0.5;

} // namespace

KeyboardFocusScroll::KeyboardFocusScroll(QObject *parent)
    : QObject(parent)
{
    // From the first key on, whichever view asks first.
    FocusRules::keyboardIsMoving();
}

void KeyboardFocusScroll::setFlickable(QQuickItem *flickable)
{
    // Disconnects the old flickable, then follows the new one's window now and whenever it moves.
    if (m_flickable == flickable)
        return;
    if (m_flickable)
        disconnect(m_flickable, nullptr, this, nullptr);
    m_flickable = flickable;
    if (flickable)
        connect(flickable, &QQuickItem::windowChanged, this, &KeyboardFocusScroll::watchWindow);
    watchWindow(flickable ? flickable->window() : nullptr);
    emit flickableChanged();
}

void KeyboardFocusScroll::setInset(double inset)
{
    if (m_inset == inset)
        return;
    m_inset = inset;
    emit insetChanged();
}

bool KeyboardFocusScroll::scrollByKey(int key, int modifiers)
{
    if (!m_flickable)
        return false;
    // Starts from the heading of any running scroll, so repeated keys add up; a NaN result leaves
    // the key untaken.
    const double y =
        SheetRules::contentYAfterKey(m_flickable, FocusRules::scrollHeading(m_flickable), key, modifiers);
    if (std::isnan(y))
        return false;
    // Cleared so the next frame does not pull the view back to the focused item.
    m_followed = nullptr;
    FocusRules::scrollTo(m_flickable, y);
    return true;
}

void KeyboardFocusScroll::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    m_window = window;
    // A new window drops the followed item along with every link to the old window.
    m_followed = nullptr;
    if (!window)
        return;
    m_windowConnections << connect(window, &QQuickWindow::activeFocusItemChanged, this,
                                   &KeyboardFocusScroll::focusChanged);
    // Each frame shows where the content went, animated or not.
    m_windowConnections << connect(window, &QQuickWindow::afterAnimating, this, &KeyboardFocusScroll::follow);
}

void KeyboardFocusScroll::focusChanged()
{
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    const bool inView = focus && m_flickable && m_flickable->isAncestorOf(focus);
    // Only items inside this flickable, reached by keyboard, are followed; pointer focus clears
    // the followed item.
    m_followed = inView && FocusRules::keyboardIsMoving() ? focus : nullptr;
    follow();
}

void KeyboardFocusScroll::follow()
{
    if (!m_followed || !m_flickable)
        return;
    // Following ends at pointer input or once the item loses focus; a later focus change starts it
    // again.
    if (!FocusRules::keyboardIsMoving() || !m_followed->hasActiveFocus()) {
        m_followed = nullptr;
        return;
    }
    const double contentY = m_flickable->property("contentY").toDouble();
    const double target =
        FocusRules::contentYShowing(m_flickable, m_followed, m_inset + FocusRules::ringRoom);
    // Within half a pixel of the current position, or of where a running scroll is heading, counts
    // as there, so frames do not restart an animation to the same place.
    if (std::abs(target - contentY) >= still && std::abs(target - FocusRules::scrollHeading(m_flickable)) >= still)
        FocusRules::scrollTo(m_flickable, target);
}

} // namespace platform

/*
 * Turns pinch and wheel input into a state and a scale. Each update emits a signal for whichever
 * of the two changed and then calls the action every time.
 */
#include "PinchGestureRecognizer.h"

#include <cmath>

namespace platform {

PinchGestureRecognizer::PinchGestureRecognizer(Action action, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
{
}

void PinchGestureRecognizer::begin()
{
    update(State::Began, 1.0);
}

void PinchGestureRecognizer::change(double scale)
{
    // A change without a prior begin() first starts the gesture at scale 1. A scale that is
    // non-positive, NaN or infinite is then dropped.
    if (m_state != State::Began && m_state != State::Changed)
        begin();
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    update(State::Changed, scale);
}

void PinchGestureRecognizer::end()
{
    if (m_state != State::Began && m_state != State::Changed)
        return;
    update(State::Ended, m_scale);
    m_state = State::Possible;
}

void PinchGestureRecognizer::wheel(int angleDelta)
{
    if (angleDelta == 0)
        return;
    begin();
    // One notch (120) gives a scale of 1.1; two notches down (-240) give 1.1^-2, about 0.83.
    change(std::pow(wheelNotchScale, angleDelta / 120.0));
    end();
}

void PinchGestureRecognizer::update(State state, double scale)
{
    const bool stateChanges = m_state != state;
    const bool scaleChanges = m_scale != scale;
    m_state = state;
    m_scale = scale;
    if (stateChanges)
        emit stateChanged();
    if (scaleChanges)
        emit scaleChanged();
    if (m_action)
        m_action(*this);
}

} // namespace platform

/*
 * Drives one button's pressed look and its scaled metrics. The button's reported press and a short
 * local hold are ORed into the owned background's pressed state, so even a brief tap shows the
 * pressed look for holdDuration. The metrics are the base constants times the environment's
 * dynamic type scale, and are announced again when that scale changes.
 */
#include "RoundedButtonStyle.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/runtime/MainQueue.h"

namespace screens {

RoundedButtonStyle::RoundedButtonStyle(platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_background(new AddRoundedBackground(environment, cornerRadius, false, this))
{
    if (environment)
        connect(environment, &platform::Environment::dynamicTypeScaleChanged, this, &RoundedButtonStyle::metricsChanged);
}

double RoundedButtonStyle::scale() const
{
    // With no environment the scale is 1. With a scale of 1.2, the minimum height of 50 becomes
    // 60.
    return m_environment ? m_environment->dynamicTypeScale() : 1.0;
}

double RoundedButtonStyle::scaledPaddingHorizontal() const { return paddingHorizontal * scale(); }
double RoundedButtonStyle::scaledPaddingVertical() const { return paddingVertical * scale(); }
double RoundedButtonStyle::scaledMinHeight() const { return minHeight * scale(); }

void RoundedButtonStyle::setIsPressed(bool pressed)
{
    // Returns early when assignProperty reports the value unchanged.
    if (!platform::assignProperty(m_isPressed, pressed, this, &RoundedButtonStyle::isPressedChanged))
        return;
    if (pressed) {
        // Held through the ramp even when the finger lifts at once; letting go starts nothing.
        setLocalPressed(true);
        // The QPointer lets the delayed call see whether the style was destroyed before the hold
        // ended.
        QPointer<RoundedButtonStyle> self(this);
        platform::MainQueue::asyncAfter(holdDuration, [self] {
            if (self)
                self->setLocalPressed(false);
        });
    }
    // A release only re-evaluates: if the hold is still running, localPressed keeps the background
    // pressed until the timer clears it.
    updateBackground();
}

void RoundedButtonStyle::setLocalPressed(bool pressed)
{
    if (!platform::assignProperty(m_localPressed, pressed, this, &RoundedButtonStyle::localPressedChanged))
        return;
    updateBackground();
}

void RoundedButtonStyle::updateBackground()
{
    // Pressed while either the button or the hold says so.
    m_background->setIsPressed(m_localPressed || m_isPressed);
}

} // namespace screens

/*
 * Supplies the background's colours from the shared rounded-background palette for the current
 * colour scheme. All of them are re-announced when the environment's scheme changes.
 */
#include "AddRoundedBackground.h"

#include "RoundedBackgroundColors.h"
#include "platform/foundation/AssignProperty.h"

namespace screens {

AddRoundedBackground::AddRoundedBackground(platform::Environment *environment, double radius, bool isPressed,
                                           QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_radius(radius)
    , m_isPressed(isPressed)
{
    // Without an environment nothing is connected and colorScheme stays Light, so the appearance
    // properties never change.
    if (environment)
        connect(environment, &platform::Environment::colorSchemeChanged, this, &AddRoundedBackground::appearanceChanged);
}

void AddRoundedBackground::setIsPressed(bool pressed)
{
    // Every press-dependent property (sheen, shadow, scale) notifies through isPressedChanged, so
    // this one setter drives all of them.
    platform::assignProperty(m_isPressed, pressed, this, &AddRoundedBackground::isPressedChanged);
}

platform::Environment::ColorScheme AddRoundedBackground::colorScheme() const
{
    return m_environment ? m_environment->colorScheme() : platform::Environment::ColorScheme::Light;
}

QColor AddRoundedBackground::fillColor() const
{
    return roundedBackgroundFillColor(colorScheme());
}

QVariantList AddRoundedBackground::strokeColors() const
{
    // Each of the three stroke getters rebuilds the gradient for the current scheme and reads one
    // part of it.
    return roundedBackgroundStrokeGradient(colorScheme()).colorList();
}

QPointF AddRoundedBackground::strokeStartPoint() const
{
    return roundedBackgroundStrokeGradient(colorScheme()).startPoint;
}

QPointF AddRoundedBackground::strokeEndPoint() const
{
    return roundedBackgroundStrokeGradient(colorScheme()).endPoint;
}

} // namespace screens

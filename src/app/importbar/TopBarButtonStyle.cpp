/*
 * Gives each import-bar button segment its fill colour and pressed state. The fill follows the
 * environment's colour scheme, or the light scheme when there is no environment. A scheme change
 * is passed on as appearanceChanged, so QML reads the fill again.
 */
#include "TopBarButtonStyle.h"

#include "platform/foundation/AssignProperty.h"
#include "screens/components/RoundedBackgroundColors.h"

namespace app {

TopBarButtonStyle::TopBarButtonStyle(Position position, double radius, platform::Environment *environment,
                                     QObject *parent)
    : QObject(parent)
    , m_position(position)
    , m_radius(radius)
    , m_environment(environment)
{
    if (environment)
        connect(environment, &platform::Environment::colorSchemeChanged, this, &TopBarButtonStyle::appearanceChanged);
}

QColor TopBarButtonStyle::fillColor() const
{
    return screens::roundedBackgroundFillColor(m_environment ? m_environment->colorScheme()
                                                             : platform::Environment::ColorScheme::Light);
}

void TopBarButtonStyle::setIsPressed(bool pressed)
{
    // Sheen opacity and label scale share isPressedChanged, so this one assignment refreshes all
    // three pressed-dependent properties.
    platform::assignProperty(m_isPressed, pressed, this, &TopBarButtonStyle::isPressedChanged);
}

} // namespace app

/*
 * Chooses the rounded background's fill colour and rim gradient from the colour scheme. Any scheme
 * other than Light gets the dark values.
 */
#include "RoundedBackgroundColors.h"

#include "platform/ui/Theme.h"
#include "records/text/BlendColors.h"

namespace screens {

using records::blendColors;
namespace {
QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}
} // namespace

QColor roundedBackgroundFillColor(platform::Environment::ColorScheme colorScheme)
{
    // The light yellow is blended with 80% white at a weight of 0.02.
    if (colorScheme == platform::Environment::ColorScheme::Light)
        return blendColors(platform::Theme::systemYellow(false), white(0.8), 0.02);
    return white(0.1);
}

platform::LinearGradient roundedBackgroundStrokeGradient(platform::Environment::ColorScheme colorScheme)
{
    // These points are unit coordinates that the drawing code scales by card width and height, so
    // (0.3, 1.0) is 30% across the bottom edge.
    if (colorScheme == platform::Environment::ColorScheme::Light)
        return {{white(1.0), white(0.1), white(0.6)}, QPointF(0, 0), QPointF(0.3, 1.0)};
    // The dark rim fades from 20% yellow to clear white.
    QColor yellow = platform::Theme::systemYellow(true);
    yellow.setAlphaF(0.2f);
    return {{yellow, white(0)}, QPointF(-0.02, 0), QPointF(0, 0.7)};
}

} // namespace screens

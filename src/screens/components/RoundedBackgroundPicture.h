#pragma once

#include "platform/ui/LinearGradient.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

namespace screens {

// Everything that decides how a rounded background looks at one moment, in logical pixels.
struct RoundedBackgroundLook {
    QSizeF size;
    double devicePixelRatio = 1;
    double radius = 0;
    QColor fillColor;
    platform::LinearGradient stroke;
    double strokeLineWidth = 1;
    double sheenOpacity = 0;
    double sheenBlurRadius = 0;
    double innerGlowLineWidth = 0;
    double innerGlowOpacity = 0;
    double innerGlowBlurRadius = 0;
    double shadowOpacity = 0;
    double shadowRadius = 0;
};

// Room the shadow has around the card on each side; a blur reaches no further.
inline constexpr int roundedBackgroundShadowMargin = 16;

// The background as one picture, the card at (margin, margin) inside its shadow: fill, blurred sheen, rim and blurred
// inner glow, with the shadow of them all. Blurring on the graphics card took about ten offscreen textures a card;
// here each look is drawn on the processor and, asked for again, kept and shared: rows of one size and appearance
// show one picture. Animated values are rounded to steps too fine to see.
QImage roundedBackgroundPicture(const RoundedBackgroundLook &look);

} // namespace screens

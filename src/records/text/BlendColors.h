#pragma once

#include <QColor>

namespace records {

// Mixes two colours: a fraction of 0 (or below) gives the second, 1 (or above) the first. The result is sRGB.
QColor blendColors(const QColor &first, const QColor &second, double fraction);

} // namespace records

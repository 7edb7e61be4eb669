#include "BlendColors.h"

namespace records {

QColor blendColors(const QColor &first, const QColor &second, double fraction)
{
    // Written so that a fraction that is not a number counts as 0.
    const double t = fraction > 1 ? 1.0 : (fraction > 0 ? fraction : 0.0);
    const QColor a = first.toRgb();
    const QColor b = second.toRgb();
    const auto mix = [t](float fromFirst, float fromSecond) { return float((1 - t) * fromSecond + t * fromFirst); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

} // namespace records

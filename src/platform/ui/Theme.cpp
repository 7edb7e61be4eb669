/*
 * Gives the fonts and colours of one appearance, worked out from two stored values: the dark flag
 * and the text scale. Each instance colour getter picks one of two fixed colours by m_dark. Each
 * text-style font takes its base size from defaultPointSize, multiplies it by m_scale and rounds
 * to whole pixels. Both setters hand the single changed signal to assignProperty, and every
 * notifying QML property declared in the header uses that one signal. The static overloads take
 * the scheme as an argument, so they can be used without a Theme.
 */
#include "Theme.h"

#include "platform/foundation/AssignProperty.h"

#include <QtMath>

namespace platform {

Theme::Theme(QObject *parent)
    : QObject(parent)
{
}

void Theme::setDark(bool dark)
{
    platform::assignProperty(m_dark, dark, this, &Theme::changed);
}

void Theme::setDynamicTypeScale(double scale)
{
    // The scale is a double, so it is handed platform::fuzzyEqual as its comparison, unlike the
    // flag in setDark.
    platform::assignProperty(m_scale, scale, this, &Theme::changed, platform::fuzzyEqual);
}

QString Theme::fontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

double Theme::defaultPointSize(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle: return 34;
    case TextStyle::Title: return 28;
    case TextStyle::Title2: return 22;
    case TextStyle::Title3: return 20;
    case TextStyle::Headline: return 17;
    case TextStyle::Body: return 17;
    case TextStyle::Callout: return 16;
    case TextStyle::Subheadline: return 15;
    case TextStyle::Footnote: return 13;
    case TextStyle::Caption: return 12;
    case TextStyle::Caption2: return 11;
    }
    // Reached only by a value outside the enumeration, since the switch has a case for every
    // enumerator; such a value gets Body's size.
    return 17;
}

QFont Theme::font(TextStyle style) const
{
    QFont font(fontFamily());
    // Size is set in pixels, e.g. Title at scale 1.2 gives 28 × 1.2 = 33.6, which rounds to 34.
    // qMax keeps at least 1 pixel: Caption2 at scale 0.04 gives 0.44, which rounds to 0 and
    // becomes 1.
    font.setPixelSize(qMax(1, qRound(defaultPointSize(style) * m_scale)));
    // Headline has the same size as Body (17); only this weight tells them apart.
    if (style == TextStyle::Headline)
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont Theme::systemFont(double pointSize, int weight) const
{
    QFont font(fontFamily());
    // m_scale is not applied here, e.g. 13.5 becomes 14 pixels at any text scale.
    font.setPixelSize(qMax(1, qRound(pointSize)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor Theme::systemYellow(bool dark)
{
    return dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
}

QColor Theme::accentColor(bool dark)
{
    return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor Theme::systemRed() const { return m_dark ? QColor(255, 69, 58) : QColor(255, 59, 48); }
// Blue and the accent colour are the same value in both schemes.
QColor Theme::systemBlue() const { return accentColor(m_dark); }
QColor Theme::primary() const { return m_dark ? QColor(255, 255, 255) : QColor(0, 0, 0); }
QColor Theme::secondary() const { return m_dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153); }
QColor Theme::tertiary() const { return m_dark ? QColor(235, 235, 245, 77) : QColor(60, 60, 67, 77); }
// The alpha differs between schemes here (41 dark, 46 light), unlike secondary and tertiary.
QColor Theme::quaternary() const { return m_dark ? QColor(235, 235, 245, 41) : QColor(60, 60, 67, 46); }
QColor Theme::background() const { return m_dark ? QColor(0, 0, 0) : QColor(255, 255, 255); }
QColor Theme::secondaryBackground() const { return m_dark ? QColor(28, 28, 30) : QColor(242, 242, 247); }
QColor Theme::separator() const { return m_dark ? QColor(84, 84, 88, 153) : QColor(60, 60, 67, 74); }
QColor Theme::dimming() const { return m_dark ? QColor(0, 0, 0, 115) : QColor(0, 0, 0, 51); }

QColor Theme::materialTint(Material material, bool dark)
{
    // The initial value covers a material outside the enumeration.
    double alpha = 0.35;
    switch (material) {
    case Material::UltraThin: alpha = 0.35; break;
    case Material::Thin: alpha = 0.55; break;
    case Material::Regular: alpha = 0.72; break;
    case Material::Thick: alpha = 0.85; break;
    }
    QColor tint = dark ? QColor(28, 28, 30) : QColor(250, 250, 250);
    // Only the alpha depends on the material. For example, Regular in dark gives (28, 28, 30) at
    // alpha 0.72.
    tint.setAlphaF(float(alpha));
    return tint;
}

// The radius does not depend on m_dark; an unknown material gets 20, the UltraThin value.
double Theme::materialBlur(Material material) const
{
    switch (material) {
    case Material::UltraThin: return 20;
    case Material::Thin: return 24;
    case Material::Regular: return 30;
    case Material::Thick: return 32;
    }
    return 20;
}

} // namespace platform

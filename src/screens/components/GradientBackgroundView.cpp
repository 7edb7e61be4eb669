/*
 * Supplies the colours of the accent gradient background from the environment's colour scheme and
 * system version. A change of either is forwarded through the single changed signal, so every
 * colour property is read again.
 */
#include "GradientBackgroundView.h"

#include "platform/ui/Theme.h"

namespace screens {

GradientBackgroundView::GradientBackgroundView(platform::Environment *environment, bool hideOn26, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_hideOn26(hideOn26)
{
    // Without an environment nothing ever emits changed.
    if (environment) {
        connect(environment, &platform::Environment::colorSchemeChanged, this, &GradientBackgroundView::changed);
        connect(environment, &platform::Environment::systemVersionChanged, this, &GradientBackgroundView::changed);
    }
}

bool GradientBackgroundView::isDark() const
{
    // A missing or already destroyed environment counts as light.
    return m_environment && m_environment->isDark();
}

bool GradientBackgroundView::isClear() const
{
    // With no environment, the platform's default system version decides.
    const bool version26 = m_environment ? m_environment->systemVersionAtLeast(26)
                                         : platform::Environment::defaultSystemVersion() >= QVersionNumber(26);
    return m_hideOn26 && version26;
}

QColor GradientBackgroundView::accent(double opacity) const
{
    // The accent alpha is set here: dark mode gives top 0.1 and bottom 0.5, light mode gives top 0
    // (fully clear) and bottom 0.1.
    QColor color = platform::Theme::accentColor(isDark());
    color.setAlphaF(float(opacity));
    return color;
}

QColor GradientBackgroundView::topColor() const
{
    return accent(isDark() ? 0.1 : 0.0);
}

QColor GradientBackgroundView::bottomColor() const
{
    return accent(isDark() ? 0.5 : 0.1);
}

QColor GradientBackgroundView::backingColor() const
{
    return isDark() ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace screens

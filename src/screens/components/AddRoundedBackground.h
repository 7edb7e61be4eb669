/*
 * Exposes every value of the layered rounded background to QML as a property, grouped by the
 * signal that refreshes it. Colours and inner glow follow appearanceChanged, driven by the
 * environment's colour scheme. Sheen, shadow and scale follow isPressedChanged, and sizes and
 * spring timings are constants. The object draws nothing and holds only the environment, the
 * radius and the pressed flag; every other value is computed on each read.
 */
#pragma once

#include "platform/ui/Environment.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// The layered rounded background that rows and buttons wear: tinted fill, sheen, rim and inner glow, with a shadow;
// pressed, the shadow shrinks, the sheen brightens and the piece grows a little. The appearance comes from the
// environment, the pressed look from whoever applies it. Its QML file draws these values.
class AddRoundedBackground : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddRoundedBackgroundObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(bool isPressed READ isPressed WRITE setIsPressed NOTIFY isPressedChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList strokeColors READ strokeColors NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF strokeStartPoint READ strokeStartPoint NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF strokeEndPoint READ strokeEndPoint NOTIFY appearanceChanged)
    Q_PROPERTY(double strokeLineWidth READ strokeLineWidth CONSTANT)
    Q_PROPERTY(double sheenOpacity READ sheenOpacity NOTIFY isPressedChanged)
    Q_PROPERTY(double sheenBlurRadius READ sheenBlurRadius CONSTANT)
    Q_PROPERTY(double innerGlowLineWidth READ innerGlowLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(double innerGlowOpacity READ innerGlowOpacity NOTIFY appearanceChanged)
    Q_PROPERTY(double innerGlowBlurRadius READ innerGlowBlurRadius CONSTANT)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY isPressedChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY isPressedChanged)
    Q_PROPERTY(double scale READ scale NOTIFY isPressedChanged)
    Q_PROPERTY(double springResponse READ springResponse CONSTANT)
    Q_PROPERTY(double springDampingFraction READ springDampingFraction CONSTANT)

public:
    // The environment may be null. It is held through a QPointer, so once the environment is
    // destroyed the object falls back to the light scheme instead of dangling.
    AddRoundedBackground(platform::Environment *environment, double radius, bool isPressed = false,
                         QObject *parent = nullptr);

    double radius() const { return m_radius; }
    bool isPressed() const { return m_isPressed; }
    void setIsPressed(bool pressed);
    platform::Environment::ColorScheme colorScheme() const;
    bool isDark() const { return colorScheme() == platform::Environment::ColorScheme::Dark; }

    QColor fillColor() const;
    QVariantList strokeColors() const;
    QPointF strokeStartPoint() const;
    QPointF strokeEndPoint() const;
    double strokeLineWidth() const { return 1; }
    // Pressed against released: sheen 0.5 vs 0.1, shadow opacity 0.1 vs 0.2, shadow radius 6 vs
    // 12, scale 1.02 vs 1.0. QML reads all of them again after isPressedChanged.
    double sheenOpacity() const { return m_isPressed ? 0.5 : 0.1; }
    double sheenBlurRadius() const { return 10; }
    // The dark scheme gets a thinner, fainter inner glow: width 2 at opacity 0.2, against width 4
    // at 0.9 in light.
    double innerGlowLineWidth() const { return isDark() ? 2 : 4; }
    double innerGlowOpacity() const { return isDark() ? 0.2 : 0.9; }
    double innerGlowBlurRadius() const { return 4; }
    double shadowOpacity() const { return m_isPressed ? 0.1 : 0.2; }
    double shadowRadius() const { return m_isPressed ? 6 : 12; }
    double scale() const { return m_isPressed ? 1.02 : 1.0; }
    // Every change of the pressed look springs into place.
    double springResponse() const { return 0.5; }
    // Together with springResponse, a damping fraction below 1 lets a change overshoot slightly
    // before it settles.
    double springDampingFraction() const { return 0.7; }

signals:
    void isPressedChanged();
    void appearanceChanged();

private:
    QPointer<platform::Environment> m_environment;
    double m_radius;
    bool m_isPressed;
};

} // namespace screens

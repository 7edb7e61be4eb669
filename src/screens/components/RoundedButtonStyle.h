#pragma once

#include "AddRoundedBackground.h"

#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// The style of the full-width action rows: the label leading across the whole width, padded, at least 50 high, on
// the rounded background. A tap of any length shows the pressed look for a moment (the press hold); a longer press
// keeps it as long as the button is held. One per button; its QML file is the button itself.
class RoundedButtonStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedButtonStyleObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(double scaledPaddingHorizontal READ scaledPaddingHorizontal NOTIFY metricsChanged)
    Q_PROPERTY(double scaledPaddingVertical READ scaledPaddingVertical NOTIFY metricsChanged)
    Q_PROPERTY(double scaledMinHeight READ scaledMinHeight NOTIFY metricsChanged)
    Q_PROPERTY(bool isPressed READ isPressed WRITE setIsPressed NOTIFY isPressedChanged)
    Q_PROPERTY(bool localPressed READ localPressed NOTIFY localPressedChanged)
    Q_PROPERTY(screens::AddRoundedBackground *background READ background CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    static constexpr double paddingHorizontal = 18;
    static constexpr double paddingVertical = 14;
    static constexpr double minHeight = 50;
    static constexpr double cornerRadius = 12;
    // How long the pressed look is held after the press began (the ease-in ramp).
    static constexpr double holdDuration = 0.1;

    explicit RoundedButtonStyle(platform::Environment *environment, QObject *parent = nullptr);

    // The base metrics grown or shrunk with the preferred text size, relative to the body style.
    double scaledPaddingHorizontal() const;
    double scaledPaddingVertical() const;
    double scaledMinHeight() const;

    // The button's own pressed state, as the button reports it.
    bool isPressed() const { return m_isPressed; }
    void setIsPressed(bool pressed);
    bool localPressed() const { return m_localPressed; }
    AddRoundedBackground *background() const { return m_background; }
    platform::Environment *environment() const { return m_environment; }

signals:
    void metricsChanged();
    void isPressedChanged();
    void localPressedChanged();

private:
    void setLocalPressed(bool pressed);
    void updateBackground();
    double scale() const;

    QPointer<platform::Environment> m_environment;
    AddRoundedBackground *m_background;
    bool m_isPressed = false;
    bool m_localPressed = false;
};

} // namespace screens

#pragma once

#include "platform/ui/Environment.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

// The look of one of the import bar's three joined buttons: a segment of one rounded bar, rounded only at the bar's
// outer ends, with a sheen and a grown label while pressed. Its QML file is the button itself.
class TopBarButtonStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TopBarButtonStyleObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(Position position READ position CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double leadingRadius READ leadingRadius CONSTANT)
    Q_PROPERTY(double trailingRadius READ trailingRadius CONSTANT)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool isPressed READ isPressed WRITE setIsPressed NOTIFY isPressedChanged)
    Q_PROPERTY(double sheenOpacity READ sheenOpacity NOTIFY isPressedChanged)
    Q_PROPERTY(double labelScale READ labelScale NOTIFY isPressedChanged)
    Q_PROPERTY(double sheenBlurRadius READ sheenBlurRadius CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    enum class Position { Left, Middle, Right };
    Q_ENUM(Position)

    static constexpr double sheenBlurRadiusValue = 8;

    TopBarButtonStyle(Position position, double radius, platform::Environment *environment, QObject *parent = nullptr);

    Position position() const { return m_position; }
    double radius() const { return m_radius; }
    // The radii of the segment's two left corners and of its two right corners.
    double leadingRadius() const { return m_position == Position::Left ? m_radius : 0; }
    double trailingRadius() const { return m_position == Position::Right ? m_radius : 0; }
    QColor fillColor() const;
    bool isPressed() const { return m_isPressed; }
    void setIsPressed(bool pressed);
    double sheenOpacity() const { return m_isPressed ? 0.4 : 0; }
    double labelScale() const { return m_isPressed ? 1.1 : 1.0; }
    double sheenBlurRadius() const { return sheenBlurRadiusValue; }
    platform::Environment *environment() const { return m_environment; }

signals:
    void appearanceChanged();
    void isPressedChanged();

private:
    Position m_position;
    double m_radius;
    QPointer<platform::Environment> m_environment;
    bool m_isPressed = false;
};

} // namespace app

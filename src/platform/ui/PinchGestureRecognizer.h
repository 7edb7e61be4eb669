#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace platform {

// A two-finger pinch, or the mouse wheel standing in for one, reported to one action. The scale is relative to the
// start of the gesture (1 at its start).
class PinchGestureRecognizer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

public:
    enum class State { Possible, Began, Changed, Ended };
    Q_ENUM(State)

    using Action = std::function<void(PinchGestureRecognizer &recognizer)>;

    // How much one wheel notch (120 eighths of a degree) scales.
    static constexpr double wheelNotchScale = 1.1;

    explicit PinchGestureRecognizer(Action action, QObject *parent = nullptr);

    State state() const { return m_state; }
    double scale() const { return m_scale; }

    // A pinch as the input handler reports it.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void change(double scale);
    Q_INVOKABLE void end();
    // One turn of the wheel: a whole pinch of its own, up for a positive delta.
    Q_INVOKABLE void wheel(int angleDelta);

signals:
    void stateChanged();
    void scaleChanged();

private:
    void update(State state, double scale);

    Action m_action;
    State m_state = State::Possible;
    double m_scale = 1.0;
};

} // namespace platform

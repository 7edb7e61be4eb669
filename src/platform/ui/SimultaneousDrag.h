#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace platform {

// A drag gesture recognised together with every other gesture: it only watches the pointer (its QML handler takes
// no grab), so the buttons and the scroll view around it keep theirs. It begins once the pointer has moved the
// minimum distance from where it went down, follows it with the translation since then, and ends when the pointer
// is lifted or the press is cancelled.
class SimultaneousDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

public:
    // The translation since the pointer went down (width right, height down).
    using Changed = std::function<void(QSizeF translation)>;
    // The gesture began (true) or ended (false); at the end with its last translation.
    using ActiveChanged = std::function<void(bool active, QSizeF translation)>;

    SimultaneousDrag(double minimumDistance, Changed changed, ActiveChanged activeChanged, QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    QSizeF translation() const { return m_translation; }

    // The pointer as the QML handler sees it, in one coordinate space. While another item holds the pointer the
    // handler may see no moves: the release then tells where the pointer went.
    Q_INVOKABLE void pointerPressed(QPointF position);
    Q_INVOKABLE void pointerMoved(QPointF position);
    Q_INVOKABLE void pointerReleased(QPointF position);

signals:
    void isActiveChanged();

private:
    double m_minimumDistance;
    Changed m_changed;
    ActiveChanged m_activeChanged;
    bool m_pressed = false;
    bool m_active = false;
    QPointF m_start;
    QSizeF m_translation{0, 0};
};

} // namespace platform

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// Lets a selectable text take only the mouse: a finger that goes down on the text is refused by it, so it reaches
// the scroll view beneath, which scrolls, as it does beside the text. Qt gives a text the mouse presses it makes up
// from a touch; the text takes them, and the scroll view around it never steals a drag from a text that took the
// press. A mouse still selects the text.
class MouseOnlySelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    using QObject::QObject;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void targetChanged();

private:
    QPointer<QQuickItem> m_target;
};

} // namespace screens

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// Keeps what the keyboard reached in a scroll view (a Flickable) in view, with its ring, clear of `inset` at the top
// and bottom. It follows the item while the content moves under it (a card that grows, a row added above), until a
// pointer or a scroll key is used or the focus moves on; what a pointer focused is never scrolled to, so a click keeps
// the place.
class KeyboardFocusScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY insetChanged)

public:
    explicit KeyboardFocusScroll(QObject *parent = nullptr);

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    double inset() const { return m_inset; }
    void setInset(double inset);

    // A scroll key that nothing else took moves the view as it moves a sheet, and the item that has the keyboard is
    // no longer followed; whether the key was taken.
    Q_INVOKABLE bool scrollByKey(int key, int modifiers);

signals:
    void flickableChanged();
    void insetChanged();

private:
    void watchWindow(QQuickWindow *window);
    void focusChanged();
    // Scrolls towards the followed item where it is not in view.
    void follow();

    QPointer<QQuickItem> m_flickable;
    double m_inset = 0;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_windowConnections;
    // The item the keyboard moved to, while it is followed.
    QPointer<QQuickItem> m_followed;
};

} // namespace platform

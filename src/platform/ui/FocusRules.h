#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// How the keyboard works the window: the keys that press the focused button or row, the keys that take an alert's
// default button, and where a scroll view goes to show what has the keyboard.
class FocusRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FocusRules(QObject *parent = nullptr);

    // Return, keypad Enter and Space, as on any desktop.
    static bool pressesControl(int key);
    // Return and keypad Enter.
    static bool takesDefault(int key);
    // The content position of the scroll view (a Flickable) at which the item lies in view, clear of `inset` at the
    // top and bottom, moving as little as it can; the current position when the item is already in view or not in
    // the scroll view at all.
    static double contentYShowing(const QQuickItem *scrollView, const QQuickItem *item, double inset);

    Q_INVOKABLE bool presses(int key) const { return pressesControl(key); }
    Q_INVOKABLE bool isDefaultKey(int key) const { return takesDefault(key); }
    Q_INVOKABLE double scrollShowing(QQuickItem *scrollView, QQuickItem *item, double inset) const
    {
        return contentYShowing(scrollView, item, inset);
    }
};

} // namespace platform

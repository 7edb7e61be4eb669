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

    // The room a focused item keeps around it when scrolled into view: its ring and a little air.
    static constexpr double ringRoom = 8;

    // Whether the last input the application saw came from the keyboard: the focus it moved is then to be shown.
    static bool keyboardIsMoving();

    // Return, keypad Enter and Space, as on any desktop.
    static bool pressesControl(int key);
    // Return and keypad Enter.
    static bool takesDefault(int key);
    // The content position of the scroll view (a Flickable) at which the item lies in view, clear of `inset` at the
    // top and bottom, moving as little as it can; the current position when the item is already in view or not in
    // the scroll view at all.
    static double contentYShowing(const QQuickItem *scrollView, const QQuickItem *item, double inset);
    // The keyboard's scrolling of a scroll view runs as one short animation per view, so that a key pressed while it
    // runs goes on from where it is heading: that content position, or the current one when none runs.
    static double scrollHeading(QQuickItem *scrollView);
    // Starts the scroll view's animation towards the content position, in place of any that runs.
    static void scrollTo(QQuickItem *scrollView, double contentY);
    // Where the keyboard goes when the item that has it is about to go away: to the next item of the same list (an
    // item held, as it is, by a sibling of its holder), else the one before it, else on to the next control.
    static QQuickItem *successor(QQuickItem *leaving);
    // Gives the keyboard to the successor of the item, which is about to go away.
    static void handOn(QQuickItem *leaving);

    Q_INVOKABLE bool presses(int key) const { return pressesControl(key); }
    Q_INVOKABLE bool isDefaultKey(int key) const { return takesDefault(key); }
    // Gives the keyboard to `to` where `from` has it (a control about to hide hands it on to the one shown instead).
    Q_INVOKABLE void passFocus(QQuickItem *from, QQuickItem *to) const;
    // Gives the keyboard on from a control about to go away (a card that closes), where it has it.
    Q_INVOKABLE void passFocusOn(QQuickItem *leaving) const { handOn(leaving); }
};

} // namespace platform

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;

namespace platform {

// How a sheet answers a drag on its strip: how far it follows the pointer, and whether letting go closes it or
// settles it on a detent ("medium" is half the window, "large" the whole of it less the top inset).
class SheetRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A release this fast downwards (points per second) closes the sheet however far it was pulled.
    static constexpr double closingVelocity = 1200;
    // Pulled below this share of its smallest detent's height, the sheet closes.
    static constexpr double closingShare = 0.6;
    // Pulling up where no larger detent waits moves the sheet only this share of the way.
    static constexpr double resistance = 1.0 / 8;

    explicit SheetRules(QObject *parent = nullptr);

    static double heightFor(const QString &detent, double windowHeight, double largestHeight);
    // The sheet's offset for a drag translation (positive is down).
    static double dragOffset(double translation, const QStringList &detents, const QString &selectedDetent,
                             double restingHeight, double largestHeight);
    // The next detent higher than the selected one, or an empty text where the sheet is at its highest.
    static QString detentAbove(const QStringList &detents, const QString &selectedDetent, double windowHeight,
                               double largestHeight);
    // The detent the sheet settles on after a release, or an empty text when the release closes it.
    static QString detentAfterDrag(double offset, double velocity, const QStringList &detents,
                                   const QString &selectedDetent, double windowHeight, double largestHeight);

    // The item of the item's window that has the keyboard, or none.
    Q_INVOKABLE QQuickItem *focusedItem(QQuickItem *item) const;
    // The code a row shows (its view's url), or an empty text for anything that is not a row.
    Q_INVOKABLE QString codeOf(QQuickItem *item) const;
    // Gives the keyboard back to an item that had it, while it is still shown; where it is gone (a row that became a
    // favourite in the sheet), to the row of the window that shows the same code.
    Q_INVOKABLE void returnFocus(QQuickItem *item, const QString &code = {}, QQuickItem *inWindow = nullptr) const;

    // How far an arrow key scrolls a sheet, and how much of the view a page key keeps in view.
    static constexpr double arrowStep = 40;
    static constexpr double pageOverlap = 40;
    // The scroll view (a Flickable) of the sheet's content that holds the item, or else the first one taller than
    // its view; none where the sheet does not scroll.
    static QQuickItem *scrollViewOf(QQuickItem *content, QQuickItem *item);
    // The content position a scroll key takes the scroll view to from `from`: Page Up and Page Down a view less the
    // overlap, Home and End to either end, the arrows a step; NaN for any other key, or a key with a modifier.
    static double contentYAfterKey(const QQuickItem *scrollView, double from, int key, int modifiers);

    // Each opening of a sheet starts alike: no control in it keeps the keyboard from the last opening.
    Q_INVOKABLE void startFocus(QQuickItem *content) const;
    // Scrolls the scroll view so that the item, shown, lies wholly in view (a message that appears below the fold);
    // once the content is laid out, where it is not yet.
    Q_INVOKABLE void bringIntoView(QQuickItem *scrollView, QQuickItem *item) const;
    // Scrolls the sheet's content so that the focused item is wholly in view.
    Q_INVOKABLE void showFocused(QQuickItem *content, QQuickItem *focus) const;
    // Scrolls the sheet's content for a scroll key that nothing in it took; whether the key was taken.
    Q_INVOKABLE bool scrollByKey(QQuickItem *content, QQuickItem *focus, int key, int modifiers) const;

    Q_INVOKABLE double height(const QString &detent, double windowHeight, double largestHeight) const
    {
        return heightFor(detent, windowHeight, largestHeight);
    }
    Q_INVOKABLE double offset(double translation, const QStringList &detents, const QString &selectedDetent,
                              double restingHeight, double largestHeight) const
    {
        return dragOffset(translation, detents, selectedDetent, restingHeight, largestHeight);
    }
    Q_INVOKABLE QString release(double offset, double velocity, const QStringList &detents,
                                const QString &selectedDetent, double windowHeight, double largestHeight) const
    {
        return detentAfterDrag(offset, velocity, detents, selectedDetent, windowHeight, largestHeight);
    }
};

} // namespace platform

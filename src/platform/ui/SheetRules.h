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
    // The detent the sheet settles on after a release, or an empty text when the release closes it.
    static QString detentAfterDrag(double offset, double velocity, const QStringList &detents,
                                   const QString &selectedDetent, double windowHeight, double largestHeight);

    // The item of the item's window that has the keyboard, or none.
    Q_INVOKABLE QQuickItem *focusedItem(QQuickItem *item) const;
    // Gives the keyboard back to an item that had it, while it is still shown.
    Q_INVOKABLE void returnFocus(QQuickItem *item) const;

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

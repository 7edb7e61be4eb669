#include "SheetRules.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <limits>

namespace platform {

SheetRules::SheetRules(QObject *parent)
    : QObject(parent)
{
}

double SheetRules::heightFor(const QString &detent, double windowHeight, double largestHeight)
{
    return detent == QLatin1String("medium") ? std::round(windowHeight / 2) : largestHeight;
}

double SheetRules::dragOffset(double translation, const QStringList &detents, const QString &selectedDetent,
                              double restingHeight, double largestHeight)
{
    if (translation >= 0)
        return translation;
    const bool canGrow = detents.indexOf(QStringLiteral("large")) > detents.indexOf(selectedDetent);
    return canGrow ? std::max(translation, restingHeight - largestHeight) : translation * resistance;
}

QString SheetRules::detentAfterDrag(double offset, double velocity, const QStringList &detents,
                                    const QString &selectedDetent, double windowHeight, double largestHeight)
{
    const double resting = heightFor(selectedDetent, windowHeight, largestHeight);
    const double reached = resting - offset;
    const double smallest = detents.isEmpty() ? resting : heightFor(detents.first(), windowHeight, largestHeight);
    if (offset > 0 && (reached < smallest * closingShare || velocity > closingVelocity))
        return {};
    QString best = selectedDetent;
    double distance = std::numeric_limits<double>::max();
    for (const QString &detent : detents) {
        const double d = std::abs(heightFor(detent, windowHeight, largestHeight) - reached);
        if (d < distance) {
            distance = d;
            best = detent;
        }
    }
    return best;
}

QQuickItem *SheetRules::focusedItem(QQuickItem *item) const
{
    return item && item->window() ? item->window()->activeFocusItem() : nullptr;
}

void SheetRules::returnFocus(QQuickItem *item) const
{
    if (item && item->window() && item->isVisible())
        item->forceActiveFocus(Qt::PopupFocusReason);
}

} // namespace platform

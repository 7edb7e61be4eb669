#include "FocusRules.h"

#include <QQuickItem>

#include <algorithm>

namespace platform {

FocusRules::FocusRules(QObject *parent)
    : QObject(parent)
{
}

bool FocusRules::pressesControl(int key)
{
    return key == Qt::Key_Space || takesDefault(key);
}

bool FocusRules::takesDefault(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

double FocusRules::contentYShowing(const QQuickItem *scrollView, const QQuickItem *item, double inset)
{
    if (!scrollView)
        return 0;
    const double contentY = scrollView->property("contentY").toDouble();
    const auto *content = scrollView->property("contentItem").value<QQuickItem *>();
    if (!item || !content || !content->isAncestorOf(item))
        return contentY;
    const QRectF frame = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const double viewport = std::max(0.0, scrollView->height() - 2 * inset);
    double target = contentY;
    // Its top first where the item is taller than the view.
    if (frame.top() < contentY + inset || frame.height() > viewport)
        target = frame.top() - inset;
    else if (frame.bottom() > contentY + inset + viewport)
        target = frame.bottom() - inset - viewport;
    const double end = std::max(0.0, scrollView->property("contentHeight").toDouble() - scrollView->height());
    return std::clamp(target, 0.0, end);
}

} // namespace platform

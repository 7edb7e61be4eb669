/*
 * Pure sheet geometry, plus keyboard-focus and scrolling helpers for QML. Detent names map to
 * heights through heightFor, and the drag, wheel and release rules compare those heights. The
 * focus helpers walk an item's window focus chain. The scrolling helpers find a Flickable in the
 * sheet's content and move it through FocusRules.
 */
#include "SheetRules.h"

#include "FocusRules.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform {

SheetRules::SheetRules(QObject *parent)
    : QObject(parent)
{
}

double SheetRules::heightFor(const QString &detent, double windowHeight, double largestHeight)
{
    // Any name other than "medium", "large" or an unknown one alike, takes largestHeight. A window
    // 801 high gives round(400.5) = 401 for medium.
    return detent == QLatin1String("medium") ? std::round(windowHeight / 2) : largestHeight;
}

double SheetRules::dragOffset(double translation, const QStringList &detents, const QString &selectedDetent,
                              double restingHeight, double largestHeight)
{
    // A downward drag follows the pointer one to one, without a limit.
    if (translation >= 0)
        return translation;
    // indexOf gives -1 for a missing name, so a list without "large" never grows. Growing also
    // needs "large" to come after the selected detent in the list.
    const bool canGrow = detents.indexOf(QStringLiteral("large")) > detents.indexOf(selectedDetent);
    // With resting 400 and largest 700, an upward pull stops at -300, where the sheet is at its
    // largest. Without room to grow, a pull of -80 moves the sheet only -10.
    return canGrow ? std::max(translation, restingHeight - largestHeight) : translation * resistance;
}

QString SheetRules::detentAbove(const QStringList &detents, const QString &selectedDetent, double windowHeight,
                               double largestHeight)
{
    // Heights, not list order, decide: the smallest height strictly above the current one wins.
    // Equal heights are skipped, so at largestHeight the answer is empty.
    const double now = heightFor(selectedDetent, windowHeight, largestHeight);
    QString above;
    double lowest = std::numeric_limits<double>::max();
    for (const QString &detent : detents) {
        const double height = heightFor(detent, windowHeight, largestHeight);
        if (height > now && height < lowest) {
            lowest = height;
            above = detent;
        }
    }
    return above;
}

QString SheetRules::detentAfterDrag(double offset, double velocity, const QStringList &detents,
                                    const QString &selectedDetent, double windowHeight, double largestHeight)
{
    const double resting = heightFor(selectedDetent, windowHeight, largestHeight);
    // The offset is positive downwards, so this is the height the sheet shows at release.
    const double reached = resting - offset;
    // The first detent is taken as the smallest, so the list is expected smallest first. An empty
    // list measures against the resting height.
    const double smallest = detents.isEmpty() ? resting : heightFor(detents.first(), windowHeight, largestHeight);
    // Only a downward release can close. With a smallest height of 400, it closes below 240
    // reached, or at any downward offset released faster than 1200.
    if (offset > 0 && (reached < smallest * closingShare || velocity > closingVelocity))
        return {};
    // Otherwise the nearest detent by height wins. Ties keep the earlier one, because the
    // comparison is strict, and an empty list keeps the selected detent.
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

QString SheetRules::codeOf(QQuickItem *item) const
{
    // A row is anything with a "view" property holding an object that has a "url". Everything else
    // gives an empty text.
    const QObject *view = item ? item->property("view").value<QObject *>() : nullptr;
    return view ? view->property("url").toString() : QString();
}

void SheetRules::returnFocus(QQuickItem *item, const QString &code, QQuickItem *inWindow) const
{
    // The search runs only when the item is gone and a code is given. The first match in keyboard
    // order wins, and the walk ends when it wraps back to the content item or after 10000 steps.
    if (!item && !code.isEmpty() && inWindow && inWindow->window()) {
        // Through the window's keyboard order, bounded by its length.
        QQuickItem *start = inWindow->window()->contentItem();
        QQuickItem *it = start->nextItemInFocusChain(true);
        for (int step = 0; it && it != start && step < 10000 && !item; ++step) {
            if (codeOf(it) == code)
                item = it;
            it = it->nextItemInFocusChain(true);
        }
    }
    // An item that is hidden or has no window gets no focus, and nothing else gets it instead.
    if (!item || !item->window() || !item->isVisible())
        return;
    // Disabled by what the sheet did (the clear button of a list just cleared), now or as the change arrives: on to
    // the next control that takes the keyboard, rather than to nowhere.
    if (!item->isEnabled())
        item = item->nextItemInFocusChain(true);
    if (!item)
        return;
    item->forceActiveFocus(Qt::PopupFocusReason);
    QPointer<QQuickItem> returned(item);
    // The connection list is shared, so either watch can disconnect both through stop. The lambdas
    // outlive this call, which is why the list sits in a shared pointer.
    auto watch = std::make_shared<QList<QMetaObject::Connection>>();
    const auto stop = [watch] {
        for (const QMetaObject::Connection &connection : std::as_const(*watch))
            QObject::disconnect(connection);
    };
    *watch << connect(item, &QQuickItem::enabledChanged, item, [returned, stop] {
        // The first enabled change ends both watches, whichever way it went.
        stop();
        QQuickWindow *window = returned ? returned->window() : nullptr;
        if (!window || returned->isEnabled())
            return;
        QQuickItem *focus = window->activeFocusItem();
        // Focus moves on only when nothing else holds it, or when it fell back to the content
        // item. A control the user picked meanwhile keeps it.
        if (focus && focus != window->contentItem() && focus != returned)
            return;
        if (QQuickItem *next = returned->nextItemInFocusChain(true))
            next->forceActiveFocus(Qt::TabFocusReason);
    });
    *watch << connect(item, &QQuickItem::activeFocusChanged, item, [returned, stop] {
        // Moved on by the user; losing it to being disabled is the other watch's.
        if (!returned || (!returned->hasActiveFocus() && returned->isEnabled()))
            stop();
    });
}

namespace {

bool isScrollView(const QQuickItem *item)
{
    // Any subclass of Flickable counts; the class name is checked through the meta-object.
    return item && item->inherits("QQuickFlickable");
}

double endOf(const QQuickItem *scrollView)
{
    // This is the largest contentY, and it is zero when the content fits its view.
    return std::max(0.0, scrollView->property("contentHeight").toDouble() - scrollView->height());
}

} // namespace

QQuickItem *SheetRules::scrollViewOf(QQuickItem *content, QQuickItem *item)
{
    if (!content)
        return nullptr;
    // First choice is the nearest Flickable enclosing the item inside content. A null item, or one
    // outside content, skips this step.
    for (QQuickItem *it = item; it && it != content && content->isAncestorOf(it); it = it->parentItem()) {
        if (isScrollView(it))
            return it;
    }
    // Next comes a breadth-first search for a view that scrolls. Hidden items are skipped together
    // with their children, which are never queued.
    QList<QQuickItem *> items = content->childItems();
    while (!items.isEmpty()) {
        QQuickItem *it = items.takeFirst();
        if (!it->isVisible())
            continue;
        if (isScrollView(it) && endOf(it) > 0)
            return it;
        items.append(it->childItems());
    }
    return nullptr;
}

double SheetRules::contentYAfterKey(const QQuickItem *scrollView, double from, int key, int modifiers)
{
    // The keypad modifier is ignored so keypad keys count. Any other modifier yields NaN.
    if (!scrollView || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::numeric_limits<double>::quiet_NaN();
    // A view 300 high pages by max(150, 260) = 260. A view 60 high pages by max(30, 20) = 30, half
    // of it.
    const double page = std::max(scrollView->height() / 2, scrollView->height() - pageOverlap);
    double to = from;
    switch (key) {
    case Qt::Key_PageUp: to = from - page; break;
    case Qt::Key_PageDown: to = from + page; break;
    case Qt::Key_Up: to = from - arrowStep; break;
    case Qt::Key_Down: to = from + arrowStep; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = endOf(scrollView); break;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
    // The result is clamped, so Up at the top stays at 0 and nothing scrolls past the end.
    return std::clamp(to, 0.0, endOf(scrollView));
}

void SheetRules::startFocus(QQuickItem *content) const
{
    // This clears the item that holds focus within the content's scope, so reopening does not
    // restore it.
    if (QQuickItem *kept = content ? content->scopedFocusItem() : nullptr)
        kept->setFocus(false);
}

void SheetRules::bringIntoView(QQuickItem *scrollView, QQuickItem *item) const
{
    QQuickWindow *window = scrollView ? scrollView->window() : nullptr;
    if (!window || !item)
        return;
    // The layout places the item, and the content grows for it, when the next frame is polished.
    QPointer<QQuickItem> view(scrollView);
    QPointer<QQuickItem> shown(item);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::afterAnimating, scrollView, [view, shown, once] {
        QObject::disconnect(*once);
        if (!view || !shown || !shown->isVisible())
            return;
        const double y = FocusRules::contentYShowing(view, shown, FocusRules::ringRoom);
        if (y != FocusRules::scrollHeading(view))
            FocusRules::scrollTo(view, y);
    });
    // Requests a frame, so afterAnimating fires even when nothing else is animating.
    window->update();
}

void SheetRules::showFocused(QQuickItem *content, QQuickItem *focus) const
{
    // Only focus moved by the keyboard, as FocusRules::keyboardIsMoving reports it, scrolls the
    // content.
    if (!focus || !content || !content->isAncestorOf(focus) || !FocusRules::keyboardIsMoving())
        return;
    QQuickItem *scrollView = nullptr;
    // Only the nearest enclosing Flickable is used. Unlike scrollViewOf, there is no fallback to
    // another view.
    for (QQuickItem *it = focus->parentItem(); it && it != content; it = it->parentItem()) {
        if (isScrollView(it)) {
            scrollView = it;
            break;
        }
    }
    if (!scrollView)
        return;
    const double y = FocusRules::contentYShowing(scrollView, focus, FocusRules::ringRoom);
    if (y != FocusRules::scrollHeading(scrollView))
        FocusRules::scrollTo(scrollView, y);
}

bool SheetRules::scrollByKey(QQuickItem *content, QQuickItem *focus, int key, int modifiers) const
{
    QQuickItem *scrollView = scrollViewOf(content, focus);
    // Content that fits leaves the key untaken, so false lets it go elsewhere.
    if (!scrollView || endOf(scrollView) <= 0)
        return false;
    const double y = contentYAfterKey(scrollView, FocusRules::scrollHeading(scrollView), key, modifiers);
    if (std::isnan(y))
        return false;
    FocusRules::scrollTo(scrollView, y);
    return true;
}

} // namespace platform

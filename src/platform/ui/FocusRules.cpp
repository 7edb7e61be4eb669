/*
 * Keyboard rules for QML and C++. One application-wide event filter records whether the last input
 * was a key or a pointer, and static helpers decide which keys press controls, where a Flickable
 * scrolls to show an item, and where focus goes when its item leaves. Scrolling goes through one
 * named QPropertyAnimation child per scroll view, found or made on demand, so scrollHeading and
 * scrollTo act on the same animation. The filter is made on first use, once a QCoreApplication
 * exists.
 */
#include "FocusRules.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QPointer>
#include <QQuickItem>

#include <algorithm>

namespace platform {

namespace {

// Notes whether the application's last input came from the keyboard or from a pointer.
class InputWatch : public QObject {
public:
    // False until the first key press, so nothing counts as keyboard-driven at start.
    bool keyboard = false;

    // Only reads the event type and always returns false, so every event still reaches its target.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::Wheel:
            // A press, touch or wheel switches to pointer mode; key releases and all other events
            // keep the last state.
            keyboard = false;
            break;
        default:
            break;
        }
        return false;
    }
};

// One for the running application, made with its first rules.
InputWatch *inputWatch()
{
    // QPointer, so once the application deletes its child filter, a later call makes a new one
    // rather than using a dangling pointer.
    static QPointer<InputWatch> watch;
    // Without an application nothing is made and null is returned, which keyboardIsMoving reads as
    // pointer input.
    if (!watch && QCoreApplication::instance()) {
        watch = new InputWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

} // namespace

FocusRules::FocusRules(QObject *parent)
    : QObject(parent)
{
    inputWatch();
}

bool FocusRules::keyboardIsMoving()
{
    const InputWatch *watch = inputWatch();
    return watch && watch->keyboard;
}

void FocusRules::passFocus(QQuickItem *from, QQuickItem *to) const
{
    // Does nothing unless from has active focus, so focus held elsewhere is not taken.
    if (from && to && from->hasActiveFocus())
        to->forceActiveFocus(Qt::TabFocusReason);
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
    // Example: contentY 100, inset 8, view height 300 (viewport 284), item at 390–420 in the
    // content: 420 > 100 + 8 + 284 = 392, so target = 420 − 8 − 284 = 128.
    const QRectF frame = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    // Zero when the view is shorter than both insets together.
    const double viewport = std::max(0.0, scrollView->height() - 2 * inset);
    double target = contentY;
    // Its top first where the item is taller than the view.
    if (frame.top() < contentY + inset || frame.height() > viewport)
        target = frame.top() - inset;
    else if (frame.bottom() > contentY + inset + viewport)
        target = frame.bottom() - inset - viewport;
    // Content shorter than the view gives an end of 0, so the result is then 0.
    const double end = std::max(0.0, scrollView->property("contentHeight").toDouble() - scrollView->height());
    return std::clamp(target, 0.0, end);
}

namespace {

QPropertyAnimation *scrollAnimation(QQuickItem *scrollView)
{
    static const QString name = QStringLiteral("keyboardScroll");
    // Found by name among direct children, so each view keeps one animation, parented to the view
    // and deleted with it.
    if (auto *animation = scrollView->findChild<QPropertyAnimation *>(name, Qt::FindDirectChildrenOnly))
        return animation;
    auto *animation = new QPropertyAnimation(scrollView, "contentY", scrollView);
    animation->setObjectName(name);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    return animation;
}

} // namespace

double FocusRules::scrollHeading(QQuickItem *scrollView)
{
    QPropertyAnimation *animation = scrollAnimation(scrollView);
    // While running, the end value is the heading, so repeated keys build on where the scroll will
    // stop, not on its midpoint.
    return animation->state() == QAbstractAnimation::Running ? animation->endValue().toDouble()
                                                              : scrollView->property("contentY").toDouble();
}

void FocusRules::scrollTo(QQuickItem *scrollView, double contentY)
{
    QPropertyAnimation *animation = scrollAnimation(scrollView);
    // Stopped first, so an unchanged target leaves the view stopped where it is and a new run
    // starts from the current position.
    animation->stop();
    if (contentY == scrollView->property("contentY").toDouble())
        return;
    animation->setStartValue(scrollView->property("contentY"));
    animation->setEndValue(contentY);
    animation->start();
}

namespace {

bool inSameList(const QQuickItem *item, const QQuickItem *other)
{
    const QQuickItem *holder = item->parentItem();
    const QQuickItem *otherHolder = other ? other->parentItem() : nullptr;
    // True when both items have different holders that share one parent, as rows in one list do; a
    // null item or a holder without a parent gives false.
    return holder && otherHolder && holder != otherHolder && holder->parentItem() &&
           holder->parentItem() == otherHolder->parentItem();
}

} // namespace

QQuickItem *FocusRules::successor(QQuickItem *leaving)
{
    if (!leaving)
        return nullptr;
    QQuickItem *next = leaving->nextItemInFocusChain(true);
    if (inSameList(leaving, next))
        return next;
    QQuickItem *previous = leaving->nextItemInFocusChain(false);
    if (inSameList(leaving, previous))
        return previous;
    // Null when the chain leads back to leaving itself.
    return next != leaving ? next : nullptr;
}

void FocusRules::handOn(QQuickItem *leaving)
{
    // Acts only when the leaving item holds active focus.
    if (!leaving || !leaving->hasActiveFocus())
        return;
    if (QQuickItem *next = successor(leaving))
        next->forceActiveFocus(Qt::TabFocusReason);
}

} // namespace platform

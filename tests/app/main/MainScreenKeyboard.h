#pragma once

// The main screen driven by the keyboard: what has the keyboard, whether its mark is drawn whole, and where sheets
// show their items.

#include "app/main/MainScreenFixture.h"

#include "platform/ui/SheetRules.h"

#include <QQuickItem>
#include <QRegularExpression>

namespace main_screen {

// The main screen driven by the keyboard alone: favourites "f0" (listed first) onwards, history entries "history 0"
// onwards (the last added listed first).
class MainScreenKeyboard : public MainScreenTest {
protected:
    QQuickItem *focusItem() const { return screen->window()->activeFocusItem(); }

    // What has the keyboard: a row by its place in its list, anything else by its own name.
    QString focused() const
    {
        static const QRegularExpression row(QStringLiteral("^(favoriteSlot|historyRow)\\d+$"));
        QQuickItem *focus = focusItem();
        for (QQuickItem *item = focus; item; item = item->parentItem()) {
            if (row.match(item->objectName()).hasMatch())
                return item->objectName();
        }
        return focus ? focus->objectName() : QString();
    }

    // Drawn: shown, and not faded out by itself or what holds it.
    static bool drawn(const QQuickItem *item)
    {
        if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        for (const QQuickItem *it = item; it; it = it->parentItem()) {
            if (it->opacity() <= 0)
                return false;
        }
        return true;
    }

    // The focus marks drawn anywhere in the window, popups included.
    QList<QQuickItem *> drawnFocusMarks() const
    {
        QList<QQuickItem *> marks;
        QList<QQuickItem *> items{screen->window()->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->objectName() == QLatin1String("focusRing") && drawn(item))
                marks << item;
            items.append(item->childItems());
        }
        return marks;
    }

    // Exactly one focus mark is drawn, and it belongs to the focused control.
    ::testing::AssertionResult markedAsFocused() const
    {
        const QList<QQuickItem *> marks = drawnFocusMarks();
        QQuickItem *focus = focusItem();
        if (marks.size() != 1)
            return ::testing::AssertionFailure() << marks.size() << " focus marks drawn, on " << focused().toStdString();
        if (!focus || !(marks[0]->parentItem() == focus || focus->isAncestorOf(marks[0])))
            return ::testing::AssertionFailure() << "the mark is not on " << focused().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The focused control's mark lies whole in the window and inside everything that clips it.
    ::testing::AssertionResult markWhole() const
    {
        const QList<QQuickItem *> marks = drawnFocusMarks();
        if (marks.size() != 1)
            return ::testing::AssertionFailure() << marks.size() << " focus marks drawn";
        const QRectF mark = frame(marks[0]);
        if (!QRectF(0, 0, screen->window()->width(), screen->window()->height()).contains(mark))
            return ::testing::AssertionFailure() << "the mark of " << focused().toStdString() << " leaves the window";
        for (const QQuickItem *it = marks[0]->parentItem(); it; it = it->parentItem()) {
            if (it->clip() && !frame(it).contains(mark))
                return ::testing::AssertionFailure() << "the mark of " << focused().toStdString() << " is cut by "
                                                     << it->objectName().toStdString() << " "
                                                     << it->metaObject()->className();
        }
        return ::testing::AssertionSuccess();
    }

    // Presses Tab until the focus is on the named control (at most `limit` times).
    bool tabTo(const QString &name, int limit = 40)
    {
        for (int i = 0; i < limit && focused() != name; ++i)
            screen->key(Qt::Key_Tab);
        return focused() == name;
    }

    // Where the item lies in the window.
    static QRectF frame(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The part of the window the sheet covers.
    QRectF shownPart(const QString &sheet) const
    {
        auto *popup = screen->sheet(sheet);
        auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
        const QRectF window(0, 0, screen->window()->width(), screen->window()->height());
        return content ? frame(content).intersected(window) : QRectF();
    }
    bool shownWhole(const QString &sheet, const QQuickItem *item) const
    {
        return item && shownPart(sheet).contains(frame(item));
    }
    // Opens the detail sheet of the first history row by the keyboard.
    bool openFirstHistoryRow()
    {
        if (!tabTo(QStringLiteral("historyRow0")))
            return false;
        screen->key(Qt::Key_Return);
        return screen->waitForSheet(QStringLiteral("historyDetailSheet")) &&
               MainScreen::waitFor([this] { return !QQuickTest::qIsPolishScheduled(screen->window()); });
    }
    // A text of `length` characters in words, as a long note would be.
    static QString longText(int length)
    {
        QString text;
        for (int i = 0; text.size() < length; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        return text.left(length);
    }

    // Page Up, Page Down, Home, End and the arrows take the scroll view (taller than twice its height) where a sheet
    // goes: a page is the view less a step, kept in view.
    void walkScrollKeys(QQuickItem *scroll)
    {
        const auto y = [scroll] { return scroll->property("contentY").toDouble(); };
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        const double step = platform::SheetRules::arrowStep;
        const double page = std::max(scroll->height() / 2, scroll->height() - platform::SheetRules::pageOverlap);
        const struct {
            Qt::Key key;
            double to;
        } presses[] = {
            {Qt::Key_End, end},          {Qt::Key_Home, 0},   {Qt::Key_PageDown, page},
            {Qt::Key_Down, page + step}, {Qt::Key_Up, page}, {Qt::Key_PageUp, 0},
            {Qt::Key_Up, 0},
        };
        for (const auto &press : presses) {
            screen->key(press.key);
            EXPECT_TRUE(MainScreen::waitFor([&] {
                return !scroll->property("moving").toBool() && std::abs(y() - press.to) < 0.5;
            })) << press.key << ": " << y() << " in place of " << press.to;
        }
    }

    QQuickItem *alertButton(int index) const
    {
        return screen->inSheet(QStringLiteral("clearHistoryAlert"), QStringLiteral("alertButton%1").arg(index));
    }
    bool alertOpen() const { return screen->isSheetOpen(QStringLiteral("clearHistoryAlert")); }
    bool alertClosed() const { return screen->isSheetClosed(QStringLiteral("clearHistoryAlert")); }
};

} // namespace main_screen

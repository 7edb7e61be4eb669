#pragma once

// The main screen as the program builds it: the application's scene body around a ContentView on the test's store,
// and its window opened as the program opens it (Main.qml in the application's engine, sheets and toasts
// included), on the real event loop: the main queue runs on Qt's event loop and animations take their time. Input
// reaches the window as real mouse, touch and key events; a test waits for conditions, never for a time.
// Header-only: the window tests and the screenshots include it.

#include "app/VellumoApp.h"
#include "app/main/ContentView.h"
#include "platform/store/ModelContext.h"
#include "platform/ui/harness/QmlHarness.h"
#include "support/QmlWarnings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace main_screen {

enum class Pointer { Mouse, Touch };

inline const char *pointerName(Pointer pointer)
{
    return pointer == Pointer::Mouse ? "Mouse" : "Touch";
}

// A window size's name in a test's name: "320x480".
inline std::string windowSizeName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

class MainScreen {
public:
    // Whether the main queue's delays take their time on the event loop, or wait for the test's manual clock
    // (screenshots, which must not see a toast hide itself between two pictures).
    enum class Delays { Real, Manual };

    // With real delays, work the sandbox's manual clock holds for now runs first; then the clock is let go for good.
    MainScreen(testing_support::Sandbox &sandbox, platform::Environment &environment,
               platform::store::ModelContext &context, QSize size = QSize(390, 844), Delays delays = Delays::Real)
        : m_context(&context)
        , m_clock(delays == Delays::Manual ? &sandbox.clock() : nullptr)
    {
        for (int turn = 0; turn < 5 && sandbox.clock().pendingCount() > 0; ++turn)
            sandbox.clock().runPending();
        if (!m_clock)
            sandbox.clock().uninstall();
        testing_support::deliverEveryTouchMove();
        m_warningsBefore = testing_support::qmlWarningsOfThisTest().size();
        m_application = std::make_unique<app::VellumoApp>(&environment);
        m_application->launch({}, &context);
        m_window = m_application->openWindow();
        if (!m_window) {
            m_failure = QStringLiteral("The main window did not load.");
            return;
        }
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window)) {
            m_failure = QStringLiteral("The main window was never exposed.");
            m_window = nullptr;
            return;
        }
        activate();
        waitFor([this] { return !QQuickTest::qIsPolishScheduled(m_window); });
    }

    ~MainScreen()
    {
        // Hidden first, as when the user closes it (the application then closes what it presents); the window goes
        // with the application, before the store the test owns.
        if (m_window) {
            m_window->hide();
            QCoreApplication::processEvents();
        }
        m_application.reset();
    }

    MainScreen(const MainScreen &) = delete;
    MainScreen &operator=(const MainScreen &) = delete;

    bool ready() const { return m_window != nullptr; }
    QQuickWindow *window() const { return m_window; }
    app::VellumoApp &application() { return *m_application; }
    app::ContentView &content() { return *m_application->contentView(); }
    // The QML warnings and errors seen since the window was made.
    QStringList errors() const
    {
        QStringList seen = testing_support::qmlWarningsOfThisTest().mid(m_warningsBefore);
        if (!m_failure.isEmpty())
            seen << m_failure;
        return seen;
    }

    // The first object of that name in the window: items (popups' included) and the objects they hold.
    template <typename T = QObject>
    T *find(const QString &objectName) const
    {
        if (!m_window)
            return nullptr;
        if (auto *found = m_window->findChild<T *>(objectName))
            return found;
        return qobject_cast<T *>(qml_testing::QmlHarness::findInItemTree(m_window->contentItem(), objectName));
    }

    // A sheet (or any popup) of the window by name, whether it is fully open or gone, and an item it shows.
    QObject *sheet(const QString &name) const { return find<QObject>(name); }
    bool isSheetOpen(const QString &name) const
    {
        QObject *found = sheet(name);
        return found && found->property("opened").toBool();
    }
    bool isSheetClosed(const QString &name) const
    {
        QObject *found = sheet(name);
        return !found || !found->property("visible").toBool();
    }
    // The item of that name the sheet shows (where a layout made one for each form, the one shown).
    QQuickItem *inSheet(const QString &sheetName, const QString &itemName) const
    {
        QObject *found = sheet(sheetName);
        auto *content = found ? found->property("contentItem").value<QQuickItem *>() : nullptr;
        QQuickItem *first = nullptr;
        QList<QQuickItem *> items{content};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item)
                continue;
            if (item->objectName() == itemName) {
                if (item->isVisible())
                    return item;
                first = first ? first : item;
            }
            items.append(item->childItems());
        }
        return first;
    }
    bool waitForSheet(const QString &name) const
    {
        return waitUntil([this, name] { return isSheetOpen(name); });
    }
    // Runs the event loop, and with manual delays what the main queue holds for now, until the condition holds.
    bool waitUntil(const std::function<bool()> &condition) const
    {
        return waitFor([this, &condition] {
            if (m_clock)
                m_clock->runPending();
            return condition();
        });
    }

    // Runs the event loop until the condition holds; the bound is generous, for a loaded machine.
    static bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // Waits until the changes of the screen's context have been saved by its automatic save.
    bool waitForSave() const
    {
        return waitFor([this] { return !m_context->hasChanges(); });
    }

    static QPoint centre(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void press(Pointer pointer, QPoint point)
    {
        if (pointer == Pointer::Mouse)
            QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, point);
        else {
            // One sequence for the whole touch, which keeps where the finger went down.
            m_touch.emplace(QTest::touchEvent(m_window, touchscreen(), false));
            m_touch->press(0, point, m_window).commit();
        }
        m_last = point;
    }
    void move(Pointer pointer, QPoint point)
    {
        if (pointer == Pointer::Mouse)
            QTest::mouseMove(m_window, point);
        else
            m_touch->move(0, point, m_window).commit();
        m_last = point;
        QCoreApplication::processEvents();
    }
    void release(Pointer pointer)
    {
        if (pointer == Pointer::Mouse)
            QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, m_last);
        else {
            m_touch->release(0, m_last, m_window).commit();
            m_touch.reset();
        }
        QCoreApplication::processEvents();
    }
    // Moves the pressed pointer to the point in steps of at most 8 points, as a hand does.
    void moveTo(Pointer pointer, QPoint to)
    {
        while (m_last != to) {
            const QPoint step = to - m_last;
            const auto limit = [](int delta) { return delta > 0 ? std::min(delta, 8) : std::max(delta, -8); };
            move(pointer, m_last + QPoint(limit(step.x()), limit(step.y())));
        }
    }
    // Press, move and release.
    void drag(Pointer pointer, QPoint from, QPoint to)
    {
        press(pointer, from);
        moveTo(pointer, to);
        release(pointer);
    }

    void click(const QQuickItem *item)
    {
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre(item));
        QCoreApplication::processEvents();
    }

    // One notch of a mouse wheel over the point: towards the user (down the content) or away from the user.
    void wheel(QPoint at, bool down = true)
    {
        QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A hand turns a wheel notch by notch; a scroll view ignores notches that carry no time between them.
        m_wheelTime += 100;
        wheel.setTimestamp(m_wheelTime);
        QCoreApplication::sendEvent(m_window, &wheel);
        QCoreApplication::processEvents();
    }

    // Keys go to the focused item, which only an active window has.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        activate();
        QTest::keyClick(m_window, key, modifiers);
        QCoreApplication::processEvents();
    }

    // On a real display another window may hold the focus; take it back (the wait is for the display server).
    void activate()
    {
        if (m_window->isActive())
            return;
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window, 5000))
            qWarning("The main window did not become active; key events may go astray.");
    }

    static QPointingDevice *touchscreen()
    {
        static QPointingDevice *device = QTest::createTouchDevice();
        return device;
    }

private:
    platform::store::ModelContext *m_context;
    platform::ManualClock *m_clock;
    std::unique_ptr<app::VellumoApp> m_application;
    QQuickWindow *m_window = nullptr;
    QPoint m_last;
    ulong m_wheelTime = 1000;
    std::optional<QTest::QTouchEventSequence> m_touch;
    qsizetype m_warningsBefore = 0;
    QString m_failure;
};

} // namespace main_screen

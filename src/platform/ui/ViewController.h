#pragma once

#include "Environment.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>


namespace platform {

class UIWindow;

// A controller that can be presented over another one, as the platform's view controllers are. A window has a root
// controller; whatever is presented on it (and on what it presents) forms the presentation chain. A presented
// controller belongs to the chain until it is dismissed; in a window it is drawn by its QML file (a file of the
// platform's QML module, taking `controller` and `environment`), which is made over everything the window shows, sheets
// included.
class UIViewController : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void()>;

    explicit UIViewController(QObject *parent = nullptr);
    ~UIViewController() override;

    UIViewController *presentedViewController() const { return m_presented; }
    UIViewController *presentingViewController() const { return m_presenting; }
    // The window whose chain this controller is in; none outside a window.
    UIWindow *window() const { return m_window; }

    // Presents controller over this one and takes it over; a controller that already presents one refuses (as the
    // platform does), and the refused controller is deleted.
    void present(UIViewController *controller, bool animated, Completion completion = {});
    // Dismisses what this controller presents, with everything above it; one that presents nothing asks its
    // presenter to dismiss it.
    void dismiss(bool animated, Completion completion = {});

    // The QML file that draws the controller; the empty text draws nothing.
    virtual QString qmlFile() const { return {}; }

signals:
    void presentedViewControllerChanged();

protected:
    // Runs once the controller has been presented (and drawn, in a window).
    virtual void viewDidAppear() {}

private:
    friend class UIWindow;
    void setWindow(UIWindow *window);

    QPointer<UIViewController> m_presented;
    QPointer<UIViewController> m_presenting;
    QPointer<UIWindow> m_window;
    // What had the keyboard when this controller was presented: it gets it back on dismissal.
    QPointer<QQuickItem> m_focusBeforePresenting;
};

// A window of the program as the platform sees it: its root controller, and the drawing of what is presented on it.
// One per Qt Quick window, made on first use.
class UIWindow : public QObject {
    Q_OBJECT

public:
    static UIWindow *forWindow(QQuickWindow *window);

    QQuickWindow *quickWindow() const { return m_window; }
    UIViewController *rootViewController() const { return m_root; }
    // The surroundings the presented controllers are drawn with: the one given, else one that follows the desktop
    // and this window.
    Environment *environment() const;
    void setEnvironment(Environment *environment);

private:
    explicit UIWindow(QQuickWindow *window);
    friend class UIViewController;
    // Makes the controller's QML in the window; the drawing lives as long as the controller.
    void draw(UIViewController *controller);

    QPointer<QQuickWindow> m_window;
    UIViewController *m_root;
    QPointer<Environment> m_environment;
    mutable QPointer<Environment> m_ownEnvironment;
};

// A scene of the application: here every shown Qt Quick window is one window scene with that one window.
class UIWindowScene {
public:
    explicit UIWindowScene(UIWindow *window)
        : m_window(window)
    {
    }
    QList<UIWindow *> windows() const { return m_window ? QList<UIWindow *>{m_window} : QList<UIWindow *>{}; }

private:
    QPointer<UIWindow> m_window;
};

struct UIApplication {
    // The program's scenes, in the order of its top-level windows.
    static QList<UIWindowScene> connectedScenes();
};

} // namespace platform

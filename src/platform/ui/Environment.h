#pragma once

#include "Theme.h"
#include "platform/foundation/URL.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVersionNumber>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

class QWindow;

namespace platform {


// The values a view reads from its surroundings: appearance, scene phase, size class, idiom, system version, and the
// open-URL, request-review and dismiss actions. One object is handed down from the window; a presented sheet gets a
// child that follows its parent's values but dismisses its own presentation. Tests set the values directly.
class Environment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY colorSchemeChanged)
    Q_PROPERTY(ScenePhase scenePhase READ scenePhase WRITE setScenePhase NOTIFY scenePhaseChanged)
    Q_PROPERTY(UserInterfaceSizeClass horizontalSizeClass READ horizontalSizeClass WRITE setHorizontalSizeClass
                   NOTIFY horizontalSizeClassChanged)
    Q_PROPERTY(UserInterfaceIdiom userInterfaceIdiom READ userInterfaceIdiom WRITE setUserInterfaceIdiom
                   NOTIFY userInterfaceIdiomChanged)
    Q_PROPERTY(QString systemVersion READ systemVersionText WRITE setSystemVersionText NOTIFY systemVersionChanged)
    Q_PROPERTY(double dynamicTypeScale READ dynamicTypeScale WRITE setDynamicTypeScale NOTIFY dynamicTypeScaleChanged)
    Q_PROPERTY(platform::Theme *theme READ theme CONSTANT)

public:
    enum class ColorScheme { Light, Dark };
    Q_ENUM(ColorScheme)
    enum class ScenePhase { Active, Inactive, Background };
    Q_ENUM(ScenePhase)
    enum class UserInterfaceSizeClass { Compact, Regular };
    Q_ENUM(UserInterfaceSizeClass)
    enum class UserInterfaceIdiom { Phone, Pad };
    Q_ENUM(UserInterfaceIdiom)

    using OpenURLCompletion = std::function<void(bool accepted)>;
    using OpenURLAction = std::function<void(const URL &, OpenURLCompletion)>;
    using Action = std::function<void()>;

    // Below this window width (points) the horizontal size class is compact.
    static constexpr double regularWidth = 600;
    // A window opened at least this wide (points) is a pad.
    static constexpr double padWidth = 700;

    explicit Environment(QObject *parent = nullptr);
    ~Environment() override;

    // The version the platform layer reports: $VELLUMO_SYSTEM_VERSION, else 18.0.
    static QVersionNumber defaultSystemVersion();

    ColorScheme colorScheme() const { return m_colorScheme; }
    bool isDark() const { return m_colorScheme == ColorScheme::Dark; }
    void setColorScheme(ColorScheme scheme);
    ScenePhase scenePhase() const { return m_scenePhase; }
    void setScenePhase(ScenePhase phase);
    UserInterfaceSizeClass horizontalSizeClass() const { return m_sizeClass; }
    void setHorizontalSizeClass(UserInterfaceSizeClass sizeClass);
    UserInterfaceIdiom userInterfaceIdiom() const { return m_idiom; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    QVersionNumber systemVersion() const { return m_systemVersion; }
    void setSystemVersion(const QVersionNumber &version);
    QString systemVersionText() const { return m_systemVersion.toString(); }
    void setSystemVersionText(const QString &version);
    Q_INVOKABLE bool systemVersionAtLeast(int major, int minor = 0) const;
    // How much the preferred text size scales the text styles and the scaled metrics; 1 is the platform default.
    double dynamicTypeScale() const { return m_dynamicTypeScale; }
    void setDynamicTypeScale(double scale);
    Theme *theme() const { return m_theme; }

    // The actions. Unset, open-URL goes to URLOpener::shared(), request-review to ReviewRequester::shared(), and
    // dismiss does nothing.
    void openURL(const URL &url, OpenURLCompletion completion = {}) const;
    Q_INVOKABLE void openURL(const QString &text) const;
    Q_INVOKABLE void requestReview() const;
    Q_INVOKABLE void dismiss() const;
    void setOpenURLAction(OpenURLAction action) { m_openURL = std::move(action); }
    void setRequestReviewAction(Action action) { m_requestReview = std::move(action); }
    void setDismissAction(Action action) { m_dismiss = std::move(action); }

    // The environment of content presented from here (a sheet): it follows this one's values and actions, except
    // that its dismiss runs the given action. Owned by owner.
    Environment *makePresentationChild(Action dismiss, QObject *owner) const;

    // The colour scheme of the desktop palette, unless $VELLUMO_COLOR_SCHEME is "light" or "dark"; kept up to date.
    void followDesktop();
    // Scene phase from the application state and the window's visibility, size class from its width; the idiom is
    // decided by the width at which the window first shows.
    void followWindow(QWindow *window);

    // The palette test behind followDesktop.
    static ColorScheme desktopColorScheme();

signals:
    void colorSchemeChanged();
    void scenePhaseChanged();
    void horizontalSizeClassChanged();
    void userInterfaceIdiomChanged();
    void systemVersionChanged();
    void dynamicTypeScaleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFromWindow();
    void followParent(const Environment *parent);

    ColorScheme m_colorScheme = ColorScheme::Light;
    ScenePhase m_scenePhase = ScenePhase::Active;
    UserInterfaceSizeClass m_sizeClass = UserInterfaceSizeClass::Compact;
    UserInterfaceIdiom m_idiom = UserInterfaceIdiom::Phone;
    QVersionNumber m_systemVersion;
    double m_dynamicTypeScale = 1.0;
    Theme *m_theme = nullptr;
    OpenURLAction m_openURL;
    Action m_requestReview;
    Action m_dismiss;
    QPointer<QWindow> m_window;
    bool m_idiomDecided = false;
    bool m_followingDesktop = false;
};

} // namespace platform

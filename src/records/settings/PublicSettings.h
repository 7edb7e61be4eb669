#pragma once

#include "common/settings/ObservableUserDefault.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

namespace records {

// The app group's user-defaults suite, shared by the programs; made once per process on first use.
std::shared_ptr<platform::UserDefaults> appGroupDefaults();

// The five on/off settings the screens share. Values live in the app-group suite, so every program sees the same
// ones; a write is stored at once and announced on the main queue after.
class PublicSettings : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hideOnboarding READ hideOnboarding WRITE setHideOnboarding NOTIFY hideOnboardingChanged)
    Q_PROPERTY(bool trimNonURLParts READ trimNonURLParts WRITE setTrimNonURLParts NOTIFY trimNonURLPartsChanged)
    Q_PROPERTY(bool lockHistory READ lockHistory WRITE setLockHistory NOTIFY lockHistoryChanged)
    Q_PROPERTY(bool moveButtonsToBottom READ moveButtonsToBottom WRITE setMoveButtonsToBottom
                   NOTIFY moveButtonsToBottomChanged)
    Q_PROPERTY(bool openAfterScanFromWidget READ openAfterScanFromWidget WRITE setOpenAfterScanFromWidget
                   NOTIFY openAfterScanFromWidgetChanged)

public:
    // The one instance of the program, over the app-group suite.
    static PublicSettings &shared();

    explicit PublicSettings(std::shared_ptr<platform::UserDefaults> defaults, QObject *parent = nullptr);

    bool hideOnboarding() const { return m_hideOnboarding.wrappedValue(); }
    void setHideOnboarding(bool value);
    bool trimNonURLParts() const { return m_trimNonURLParts.wrappedValue(); }
    void setTrimNonURLParts(bool value);
    bool lockHistory() const { return m_lockHistory.wrappedValue(); }
    void setLockHistory(bool value);
    bool moveButtonsToBottom() const { return m_moveButtonsToBottom.wrappedValue(); }
    void setMoveButtonsToBottom(bool value);
    // Kept for the home-screen widgets, which live outside these programs.
    bool openAfterScanFromWidget() const { return m_openAfterScanFromWidget.wrappedValue(); }
    void setOpenAfterScanFromWidget(bool value);

signals:
    // Sent for every write, after the property's own signal.
    void objectWillChange();
    void hideOnboardingChanged();
    void trimNonURLPartsChanged();
    void lockHistoryChanged();
    void moveButtonsToBottomChanged();
    void openAfterScanFromWidgetChanged();

private:
    void write(WendricCommon::ObservableUserDefault<bool> &setting, bool value, void (PublicSettings::*changed)());

    WendricCommon::ObservableUserDefault<bool> m_hideOnboarding;
    WendricCommon::ObservableUserDefault<bool> m_trimNonURLParts;
    WendricCommon::ObservableUserDefault<bool> m_lockHistory;
    WendricCommon::ObservableUserDefault<bool> m_moveButtonsToBottom;
    WendricCommon::ObservableUserDefault<bool> m_openAfterScanFromWidget;
};

} // namespace records

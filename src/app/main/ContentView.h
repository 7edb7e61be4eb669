#pragma once

#include "app/importbar/TopButtonsView.h"
#include "app/settings/SettingsView.h"
#include "app/tips/TipsView.h"

#include "platform/foundation/URL.h"
#include "platform/ui/Environment.h"
#include "records/Records.h"
#include "records/settings/PublicSettings.h"
#include "screens/components/ActionResultView.h"
#include "screens/auth/AuthenticationManager.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/history/HistoryListView.h"
#include "screens/components/GradientBackgroundView.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

namespace platform::store {
class ModelContext;
class Query;
} // namespace platform::store

namespace app {

// The one screen of the window: the import bar and the scroll area with the tips and the two lists, on the
// accent gradient. It owns what its parts share: the code just imported, the import toasts, the toast of a
// code not saved, the settings sheet, the scroll lock during a favourite drag and the import bar's highlight.
class ContentView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ContentViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(records::PublicSettings *settings READ settings CONSTANT)
    Q_PROPERTY(records::History *newQRCode READ newQRCode NOTIFY newQRCodeChanged)
    Q_PROPERTY(bool isPresentingSettings READ isPresentingSettings WRITE setIsPresentingSettings
                   NOTIFY isPresentingSettingsChanged)
    Q_PROPERTY(bool isPresentedNoNewContentAlert READ isPresentedNoNewContentAlert
                   WRITE setIsPresentedNoNewContentAlert NOTIFY isPresentedNoNewContentAlertChanged)
    Q_PROPERTY(bool isPresentedNoCodeInImageAlert READ isPresentedNoCodeInImageAlert
                   WRITE setIsPresentedNoCodeInImageAlert NOTIFY isPresentedNoCodeInImageAlertChanged)
    Q_PROPERTY(bool isPresentedTooLongAlert READ isPresentedTooLongAlert WRITE setIsPresentedTooLongAlert
                   NOTIFY isPresentedTooLongAlertChanged)
    Q_PROPERTY(bool isPresentedNotSavedAlert READ isPresentedNotSavedAlert WRITE setIsPresentedNotSavedAlert
                   NOTIFY isPresentedNotSavedAlertChanged)
    Q_PROPERTY(bool scrollDisabled READ scrollDisabled WRITE setScrollDisabled NOTIFY scrollDisabledChanged)
    Q_PROPERTY(bool toolbarHighlighted READ toolbarHighlighted WRITE setToolbarHighlighted
                   NOTIFY toolbarHighlightedChanged)
    // The history and the favourites are both empty.
    Q_PROPERTY(bool bothEmpty READ bothEmpty NOTIFY bothEmptyChanged)
    // The layout's changes animate: for the default animation's time after the buttons moved, the tips came or
    // went, or the two lists became or stopped being both empty. Other changes (a resized window, the first
    // layout) take effect at once.
    Q_PROPERTY(bool animatesLayout READ animatesLayout NOTIFY animatesLayoutChanged)
    Q_PROPERTY(bool moveButtonsToBottom READ moveButtonsToBottom NOTIFY moveButtonsToBottomChanged)
    Q_PROPERTY(bool hideOnboarding READ hideOnboarding NOTIFY hideOnboardingChanged)
    // The widest the column grows (points); negative for no limit.
    Q_PROPERTY(double columnMaximumWidth READ columnMaximumWidth NOTIFY columnMaximumWidthChanged)
    Q_PROPERTY(screens::GradientBackgroundView *background READ background CONSTANT)
    Q_PROPERTY(app::TopButtonsView *topButtons READ topButtons CONSTANT)
    Q_PROPERTY(screens::FavoriteListView *favoriteList READ favoriteList CONSTANT)
    Q_PROPERTY(screens::HistoryListView *historyList READ historyList CONSTANT)
    // The onboarding tips while they are not hidden; made anew each time they come back.
    Q_PROPERTY(app::TipsView *tipsView READ tipsView NOTIFY tipsViewChanged)
    // The settings sheet's content: made each time the sheet opens, released when it closes.
    Q_PROPERTY(app::SettingsView *settingsView READ settingsView NOTIFY settingsViewChanged)
    Q_PROPERTY(screens::ActionResultView *noNewContentToast READ noNewContentToast CONSTANT)
    Q_PROPERTY(screens::ActionResultView *noCodeInImageToast READ noCodeInImageToast CONSTANT)
    // A pasted text longer than the programs take in.
    Q_PROPERTY(screens::ActionResultView *tooLongToast READ tooLongToast CONSTANT)
    // A new code the store gave up on while its detail screen was not open.
    Q_PROPERTY(screens::ActionResultView *notSavedToast READ notSavedToast CONSTANT)

public:
    static constexpr double regularColumnWidth = 500;
    // The platform's default animation (seconds).
    static constexpr double defaultAnimationDuration = 0.35;

    // Reads and writes through the given context (the shared store's main context when none), and the given
    // settings (the shared ones when none). The authentication manager is the process's one instance (made here
    // when none is given).
    ContentView(platform::Environment *environment, records::PublicSettings *settings = nullptr,
                platform::store::ModelContext *context = nullptr,
                std::shared_ptr<screens::AuthenticationManager> authentication = nullptr, QObject *parent = nullptr);
    ~ContentView() override;

    platform::Environment *environment() const { return m_environment; }
    records::PublicSettings *settings() const { return m_settings; }
    records::History *newQRCode() const { return m_newQRCode; }
    void setNewQRCode(records::History *history);
    bool isPresentingSettings() const { return m_isPresentingSettings; }
    void setIsPresentingSettings(bool presenting);
    bool isPresentedNoNewContentAlert() const { return m_isPresentedNoNewContentAlert; }
    void setIsPresentedNoNewContentAlert(bool presented);
    bool isPresentedNoCodeInImageAlert() const { return m_isPresentedNoCodeInImageAlert; }
    void setIsPresentedNoCodeInImageAlert(bool presented);
    bool isPresentedTooLongAlert() const { return m_isPresentedTooLongAlert; }
    void setIsPresentedTooLongAlert(bool presented);
    bool isPresentedNotSavedAlert() const { return m_isPresentedNotSavedAlert; }
    void setIsPresentedNotSavedAlert(bool presented);
    bool scrollDisabled() const { return m_scrollDisabled; }
    void setScrollDisabled(bool disabled);
    bool toolbarHighlighted() const { return m_toolbarHighlighted; }
    void setToolbarHighlighted(bool highlighted);
    bool bothEmpty() const;
    bool animatesLayout() const { return m_animatingLayouts > 0; }
    bool moveButtonsToBottom() const { return m_settings->moveButtonsToBottom(); }
    bool hideOnboarding() const { return m_settings->hideOnboarding(); }
    double columnMaximumWidth() const;
    screens::GradientBackgroundView *background() const { return m_background; }
    TopButtonsView *topButtons() const { return m_topButtons; }
    screens::FavoriteListView *favoriteList() const { return m_favoriteList; }
    screens::HistoryListView *historyList() const { return m_historyList; }
    SettingsView *settingsView() const { return m_settingsView; }
    TipsView *tipsView() const { return m_tipsView; }
    const std::shared_ptr<screens::AuthenticationManager> &authentication() const { return m_authentication; }
    screens::ActionResultView *noNewContentToast() const { return m_noNewContentToast; }
    screens::ActionResultView *noCodeInImageToast() const { return m_noCodeInImageToast; }
    screens::ActionResultView *tooLongToast() const { return m_tooLongToast; }
    screens::ActionResultView *notSavedToast() const { return m_notSavedToast; }

    // A URL delivered to the window: every open-URL handler of the screen hears it. Nothing when one carried it
    // out, else why none did.
    std::optional<QString> openURL(const platform::URL &url);

signals:
    void newQRCodeChanged();
    void isPresentingSettingsChanged();
    void isPresentedNoNewContentAlertChanged();
    void isPresentedNoCodeInImageAlertChanged();
    void isPresentedTooLongAlertChanged();
    void isPresentedNotSavedAlertChanged();
    void scrollDisabledChanged();
    void toolbarHighlightedChanged();
    void bothEmptyChanged();
    void animatesLayoutChanged();
    void moveButtonsToBottomChanged();
    void hideOnboardingChanged();
    void columnMaximumWidthChanged();
    void settingsViewChanged();
    void tipsViewChanged();

private:
    void updateBothEmpty();
    void updateTips();
    void animateLayout();
    platform::Binding<records::History *> newQRCodeBinding();

    QPointer<platform::Environment> m_environment;
    records::PublicSettings *m_settings;
    platform::store::Query *m_favorites = nullptr;
    platform::store::Query *m_histories = nullptr;
    QPointer<records::History> m_newQRCode;
    bool m_isPresentingSettings = false;
    bool m_isPresentedNoNewContentAlert = false;
    bool m_isPresentedNoCodeInImageAlert = false;
    bool m_isPresentedTooLongAlert = false;
    bool m_isPresentedNotSavedAlert = false;
    bool m_scrollDisabled = false;
    bool m_toolbarHighlighted = false;
    bool m_bothEmpty = true;
    // Layout animations under way.
    int m_animatingLayouts = 0;
    screens::GradientBackgroundView *m_background;
    std::shared_ptr<screens::AuthenticationManager> m_authentication;
    TopButtonsView *m_topButtons;
    screens::FavoriteListView *m_favoriteList = nullptr;
    screens::HistoryListView *m_historyList = nullptr;
    QPointer<SettingsView> m_settingsView;
    QPointer<TipsView> m_tipsView;
    screens::ActionResultView *m_noNewContentToast;
    screens::ActionResultView *m_noCodeInImageToast;
    screens::ActionResultView *m_tooLongToast;
    screens::ActionResultView *m_notSavedToast;
};

} // namespace app

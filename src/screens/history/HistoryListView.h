#pragma once

#include "records/HistoryAdd.h"
#include "records/Records.h"

#include "platform/foundation/URL.h"
#include "platform/store/Query.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "screens/detail/QRDetailView.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/rows/HistoryCellView.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace records {
class PublicSettings;
}

namespace screens {

class AuthenticationManager;

// The history section of the main screen: the header with its clear-all button, the recently met codes newest
// first, and the detail sheet of one entry, which opens for a tapped row, a code just imported and a showItemWith
// link. While the history lock of the settings is on, the list stays blurred and untouchable behind the lock overlay
// until the owner authenticates, and hides again whenever the scene leaves the active phase.
class HistoryListView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HistoryListViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::store::Query *histories READ histories CONSTANT)
    Q_PROPERTY(platform::store::Query *favorites READ favorites CONSTANT)
    Q_PROPERTY(bool isPresentedClearHistoryAlert READ isPresentedClearHistoryAlert
                   WRITE setIsPresentedClearHistoryAlert NOTIFY isPresentedClearHistoryAlertChanged)
    Q_PROPERTY(bool isPresentedDetailSheet READ isPresentedDetailSheet WRITE setIsPresentedDetailSheet
                   NOTIFY isPresentedDetailSheetChanged)
    Q_PROPERTY(QObject *selectedHistory READ selectedHistoryObject NOTIFY selectedHistoryChanged)
    Q_PROPERTY(QObject *correspondedFavorite READ correspondedFavoriteObject NOTIFY correspondedFavoriteChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool hideInBackground READ hideInBackground NOTIFY hideInBackgroundChanged)
    Q_PROPERTY(bool deleted READ deleted NOTIFY deletedChanged)
    Q_PROPERTY(bool tryingUnlock READ tryingUnlock NOTIFY tryingUnlockChanged)
    // The derived lock conditions, and what the list and its overlay make of them.
    Q_PROPERTY(bool lockShown READ lockShown NOTIFY lockStateChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY lockStateChanged)
    Q_PROPERTY(bool showsLockOverlay READ showsLockOverlay NOTIFY lockStateChanged)
    Q_PROPERTY(double blurRadius READ blurRadius NOTIFY lockStateChanged)
    Q_PROPERTY(QString lockSymbol READ lockSymbol NOTIFY tryingUnlockChanged)
    Q_PROPERTY(QString unlockText READ unlockText NOTIFY lockStateChanged)
    // The sheet's content: the detail screen of the selected entry, or none (the sheet then shows the background).
    Q_PROPERTY(screens::QRDetailView *detailView READ detailView NOTIFY detailViewChanged)
    Q_PROPERTY(screens::GradientBackgroundView *sheetBackground READ sheetBackground CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(platform::Environment *sheetEnvironment READ sheetEnvironment CONSTANT)
    // The clear-all alert's buttons, Delete then the Cancel that the platform adds, as the alert draws them.
    Q_PROPERTY(QVariantList clearHistoryAlertButtons READ clearHistoryAlertButtons CONSTANT)

public:
    // The counter of favourites made from the history, in the program's standard defaults.
    static const QString reviewRequestedCountKey; // "ReviewRequest.favorite"
    static constexpr double blurredRadius = 20;
    // Once anything has been selected, a row tap opens the sheet this much later.
    static constexpr double reopenDelay = 0.1;

    // Made by the main screen with its new-code binding; the authentication manager is the process's one instance.
    // Without settings, the program's shared ones are read. The records are those of the shared store's main context.
    HistoryListView(platform::Binding<records::History *> newQRCode,
                    std::shared_ptr<AuthenticationManager> authentication, platform::Environment *environment,
                    records::PublicSettings *settings = nullptr, QObject *parent = nullptr);
    ~HistoryListView() override;

    platform::store::Query *histories() const { return m_histories; }
    platform::store::Query *favorites() const { return m_favorites; }
    bool isPresentedClearHistoryAlert() const { return m_isPresentedClearHistoryAlert; }
    void setIsPresentedClearHistoryAlert(bool presented);
    bool isPresentedDetailSheet() const { return m_isPresentedDetailSheet; }
    void setIsPresentedDetailSheet(bool presented);
    // The selected entry while it is in memory: once it became a favourite the store frees it.
    records::History *selectedHistory() const { return m_selected ? m_selected->record.data() : nullptr; }
    QObject *selectedHistoryObject() const { return selectedHistory(); }
    records::Favorite *correspondedFavorite() const { return m_correspondedFavorite; }
    QObject *correspondedFavoriteObject() const { return m_correspondedFavorite; }
    bool locked() const { return m_locked; }
    bool hideInBackground() const { return m_hideInBackground; }
    bool deleted() const { return m_deleted; }
    bool tryingUnlock() const { return m_tryingUnlock; }
    bool lockShown() const { return m_lockShown; }
    bool hidden() const { return m_hidden; }
    bool showsLockOverlay() const { return m_lockShown || m_hidden; }
    double blurRadius() const { return showsLockOverlay() ? blurredRadius : 0; }
    QString lockSymbol() const;
    QString unlockText() const;
    QRDetailView *detailView() const { return m_detailView; }
    GradientBackgroundView *sheetBackground() const { return m_sheetBackground; }
    platform::Environment *environment() const { return m_environment; }
    platform::Environment *sheetEnvironment() const { return m_sheetEnvironment; }

    // The row of an entry of the histories, made on first request and kept while the entry is listed.
    Q_INVOKABLE screens::HistoryCellView *cellFor(QObject *history);
    Q_INVOKABLE QString localized(const QString &key) const;

    void selectHistory(records::History *history);
    void deleteHistory(records::History *history);
    // The trash button of the header.
    Q_INVOKABLE void presentClearHistoryAlert();
    Q_INVOKABLE void deleteAllHistories();
    QVariantList clearHistoryAlertButtons() const;
    // A button of the clear-all alert was chosen (Escape chooses Cancel): only Delete deletes.
    Q_INVOKABLE void clearHistoryAlertButtonChosen(int index);
    void receiveNewQRCode();
    void toggleFavoriteFromHistory(bool isFavorite, const std::optional<QString> &title);
    void openLinkForHistory(const platform::URL &url, QRDetailView::OpenURLCompletion completion);
    void updateHistoryURL(const QString &newText);
    // Every URL the scene is asked to open: true when it opened a history entry.
    bool handleHistoryURL(const platform::URL &url);
    // A tap on the lock overlay.
    Q_INVOKABLE void unlockHistory();
    void relockOnScenePhaseChange();
    void resetUnlockAttempt();

signals:
    void isPresentedClearHistoryAlertChanged();
    void isPresentedDetailSheetChanged();
    void selectedHistoryChanged();
    void correspondedFavoriteChanged();
    void lockedChanged();
    void hideInBackgroundChanged();
    void deletedChanged();
    void tryingUnlockChanged();
    void lockStateChanged();
    void detailViewChanged();
    // An entry could not be saved while its detail screen was not open (closed, or another shown): the error
    // haptic has played, the main screen says it.
    void notSavedOffScreen();

private:
    void findCorrespondingFavorite(records::History *history);
    // Into the store under the history rules without waiting for it; an entry that cannot be saved is told on its
    // detail screen, or by the main screen when that is not open.
    void addToHistory(records::History *history);
    void tellNotSaved(records::History *history);
    void setSelectedHistory(records::History *history, bool keepScreen = false);
    void setCorrespondedFavorite(records::Favorite *favorite);
    void setLocked(bool locked);
    void setHideInBackground(bool hide);
    void setDeleted(bool deleted);
    void setTryingUnlock(bool trying);
    // Re-derives the lock conditions, as a redraw would.
    void updateLockState();
    // A new detail screen for the selected entry (none without one) in place of the last.
    void makeDetailView();
    void pruneCells();
    platform::store::ModelContext &modelContext() const;

    platform::Binding<records::History *> m_newQRCode;
    std::shared_ptr<AuthenticationManager> m_authentication;
    QPointer<platform::Environment> m_environment;
    records::PublicSettings *m_settings;
    platform::store::Query *m_histories = nullptr;
    platform::store::Query *m_favorites = nullptr;
    bool m_isPresentedClearHistoryAlert = false;
    bool m_isPresentedDetailSheet = false;
    // The selection, kept by value too: the entry leaves the store (and memory) when it becomes a favourite, and
    // taking the favourite back restores its text.
    struct Selection {
        QPointer<records::History> record;
        QString uuid;
        QString url;
    };
    std::optional<Selection> m_selected;
    QPointer<records::Favorite> m_correspondedFavorite;
    bool m_locked = true;
    bool m_hideInBackground = false;
    bool m_deleted = false;
    bool m_tryingUnlock = false;
    bool m_lockShown = false;
    bool m_hidden = false;
    QHash<records::History *, HistoryCellView *> m_cells;
    platform::Environment *m_sheetEnvironment = nullptr;
    GradientBackgroundView *m_sheetBackground = nullptr;
    QRDetailView *m_detailView = nullptr;
    // The entry the detail screen was made for.
    QPointer<records::History> m_detailHistory;
    // The last entry given to the store, while it is on its way.
    QPointer<records::HistoryAdd> m_add;
    // An entry that could not be saved before its detail screen was made.
    QString m_notSavedId;
    // A new code's sheet is on its way: its screen will say what befell the entry.
    bool m_openingNewCode = false;
};

} // namespace screens

/*
 * Drives the history section. It runs an entry query sorted newest first, keeps one cell per
 * listed entry, rebuilds the detail screen on each presentation, turns entries into favourites and
 * manages the lock that hides the list. New codes arrive through the m_newQRCode binding: each is
 * selected, written to the store, and shown in a sheet on the next main-queue turn. A failed write
 * is reported by the open sheet, the next sheet, or an off-screen signal. The detail screen's
 * callbacks keep m_selected, m_correspondedFavorite and m_deleted in step. The lock state is
 * recomputed whenever the setting, m_locked or m_hideInBackground changes.
 */
#include "HistoryListView.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/MainQueue.h"
#include "platform/text/RouteURL.h"
#include "platform/services/URLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/WallClock.h"
#include "platform/auth/LocalAuthentication.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/Query.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Localization.h"
#include "records/DataModel.h"
#include "records/settings/PublicSettings.h"
#include "screens/auth/AuthenticationManager.h"

#include <QQmlEngine>

#include <algorithm>
#include <utility>

namespace screens {

using records::DataModel;
using records::Favorite;
using records::History;
using records::PublicSettings;

// The defaults key that counts how often a history entry has been made a favourite.
const QString HistoryListView::reviewRequestedCountKey = QStringLiteral("ReviewRequest.favorite");

namespace {

const QString showItemWithHost = QStringLiteral("showItemWith");
const QString idItem = QStringLiteral("id");

// countBefore is the count read before this conversion, so a review is asked for at the third,
// sixth and eleventh conversion.
bool asksForReviewAt(qint64 countBefore)
{
    return countBefore == 2 || countBefore == 5 || countBefore == 10;
}

} // namespace

HistoryListView::HistoryListView(platform::Binding<History *> newQRCode,
                                 std::shared_ptr<AuthenticationManager> authentication,
                                 platform::Environment *environment, PublicSettings *settings, QObject *parent)
    : QObject(parent)
    , m_newQRCode(std::move(newQRCode))
    , m_authentication(std::move(authentication))
    , m_environment(environment)
    , m_settings(settings ? settings : &PublicSettings::shared())
{
    // Both queries use the shared container's main context, the same context that the inserts and
    // deletes below go through.
    platform::store::ModelContext *context = &modelContext();
    m_histories = platform::store::Query::make<History>(
        context, {{QStringLiteral("date"), platform::store::SortOrder::reverse}}, this);
    m_favorites = platform::store::Query::make<Favorite>(context, {}, this);
    // Cells whose entries have left the result are freed whenever the result changes.
    connect(m_histories, &platform::store::Query::resultsChanged, this, &HistoryListView::pruneCells);

    QPointer<HistoryListView> self(this);
    // Without an environment, the sheet gets a plain one that has no dismiss handler.
    m_sheetEnvironment = environment ? environment->makePresentationChild(
                                           [self] {
                                               if (self)
                                                   self->setIsPresentedDetailSheet(false);
                                           },
                                           this)
                                     : new platform::Environment(this);
    m_sheetBackground = new GradientBackgroundView(m_sheetEnvironment, false, this);

    // receiveNewQRCode clears the binding after reading it, and a null value is ignored.
    m_newQRCode.onChange(this, [this] { receiveNewQRCode(); });
    connect(m_settings, &PublicSettings::lockHistoryChanged, this, &HistoryListView::updateLockState);
    if (environment)
        connect(environment, &platform::Environment::scenePhaseChanged, this,
                &HistoryListView::relockOnScenePhaseChange);
    // Keeps an existing detail screen's favourite switch matching whether an entry with the same
    // text is a favourite.
    connect(this, &HistoryListView::correspondedFavoriteChanged, this, [this] {
        if (m_detailView)
            m_detailView->setIsFavorite(m_correspondedFavorite != nullptr);
    });
    // Computes the initial lockShown and hidden values from the setting.
    updateLockState();
}

HistoryListView::~HistoryListView() = default;

platform::store::ModelContext &HistoryListView::modelContext() const
{
    return *DataModel::shared().modelContainer().mainContext();
}

QString HistoryListView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

HistoryCellView *HistoryListView::cellFor(QObject *record)
{
    auto *history = qobject_cast<History *>(record);
    if (!history)
        return nullptr;
    // There is one cell per entry, reused on later calls; pruneCells frees it once the entry
    // leaves the result.
    if (HistoryCellView *cell = m_cells.value(history))
        return cell;
    QPointer<HistoryListView> self(this);
    QPointer<History> entry(history);
    // The callbacks hold QPointers, so a tap after the entry or this view is gone does nothing.
    auto *cell = new HistoryCellView(
        std::nullopt, history->url(),
        [self, entry] {
            if (self && entry)
                self->selectHistory(entry);
        },
        [self, entry] {
            if (self && entry)
                self->deleteHistory(entry);
        },
        m_environment, this);
    // The cell follows text edits to its entry; the connection ends when the cell is destroyed.
    connect(history, &History::urlChanged, cell, [cell, history] { cell->setUrl(history->url()); });
    // Handed to QML by a call: the list keeps it, not the engine.
    QQmlEngine::setObjectOwnership(cell, QQmlEngine::CppOwnership);
    m_cells.insert(history, cell);
    return cell;
}

void HistoryListView::pruneCells()
{
    const QList<History *> listed = m_histories->resultsAs<History>();
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater lets any use of the cell still pending in this turn finish before it goes.
        it.value()->deleteLater();
        it = m_cells.erase(it);
    }
}

void HistoryListView::findCorrespondingFavorite(History *history)
{
    Favorite *match = nullptr;
    // There is no break, so the last favourite with equal text wins. If none matches, the
    // corresponding favourite is cleared.
    for (Favorite *favorite : m_favorites->resultsAs<Favorite>()) {
        if (favorite->url() == history->url())
            match = favorite;
    }
    setCorrespondedFavorite(match);
}

void HistoryListView::selectHistory(History *history)
{
    if (!history)
        return;
    findCorrespondingFavorite(history);
    // An earlier selection means a sheet may be up; if one is open, setSelectedHistory rebuilds
    // its screen, and presenting waits reopenDelay. A first selection presents at once.
    if (m_selected) {
        setSelectedHistory(history);
        QPointer<HistoryListView> self(this);
        platform::MainQueue::asyncAfter(reopenDelay, [self] {
            if (self)
                self->setIsPresentedDetailSheet(true);
        });
    } else {
        setSelectedHistory(history);
        setIsPresentedDetailSheet(true);
    }
}

void HistoryListView::deleteHistory(History *history)
{
    if (history)
        modelContext().deleteModel(history);
}

void HistoryListView::presentClearHistoryAlert()
{
    setIsPresentedClearHistoryAlert(true);
}

void HistoryListView::deleteAllHistories()
{
    // Deletes every entry currently in the result; their cells are pruned when the result changes.
    for (History *history : m_histories->resultsAs<History>())
        modelContext().deleteModel(history);
}

namespace {
// This is the index of Delete in clearHistoryAlertButtons, which lists Delete first and Cancel
// second. Any other index does nothing.
constexpr int clearHistoryDelete = 0;
}

QVariantList HistoryListView::clearHistoryAlertButtons() const
{
    return {QVariantMap{{QStringLiteral("text"), localized(QStringLiteral("Delete"))},
                        {QStringLiteral("role"), QStringLiteral("destructive")}},
            QVariantMap{{QStringLiteral("text"), localized(QStringLiteral("Cancel"))},
                        {QStringLiteral("role"), QStringLiteral("cancel")}}};
}

void HistoryListView::clearHistoryAlertButtonChosen(int index)
{
    if (index == clearHistoryDelete)
        deleteAllHistories();
}

void HistoryListView::receiveNewQRCode()
{
    History *code = m_newQRCode.get();
    if (!code)
        return;
    // Selection and favourite lookup come first, so the screen built on the next turn shows this
    // code.
    setSelectedHistory(code);
    findCorrespondingFavorite(code);
    // The store may refuse at once: its screen, made next, says so.
    m_openingNewCode = true;
    addToHistory(code);
    // Cleared so that the same code is not received twice.
    m_newQRCode.set(nullptr);
    QPointer<HistoryListView> self(this);
    // The sheet opens on the next main-queue turn, after any immediate refusal has been recorded.
    platform::MainQueue::async([self] {
        if (!self)
            return;
        self->m_openingNewCode = false;
        self->setIsPresentedDetailSheet(true);
    });
}

void HistoryListView::addToHistory(History *history)
{
    QPointer<HistoryListView> self(this);
    QPointer<History> entry(history);
    // m_add is kept so that turning the entry into a favourite can drop it before it is stored.
    m_add = DataModel::shared().addHistory(history, this, [self, entry](bool saved, const QString &) {
        if (self && !saved)
            self->tellNotSaved(entry);
    });
}

void HistoryListView::tellNotSaved(History *history)
{
    // A closed sheet keeps its screen until the next one opens: only an open one may tell.
    if (history && m_isPresentedDetailSheet && m_detailView && m_detailHistory == history) {
        m_detailView->notSaved();
    } else if (history && m_openingNewCode && m_selected && m_selected->record == history) {
        m_notSavedId = history->uuid();
    } else {
        platform::Haptics::shared().play(platform::Haptics::Feedback::Error);
        emit notSavedOffScreen();
    }
}

void HistoryListView::toggleFavoriteFromHistory(bool isFavorite, const std::optional<QString> &title)
{
    // There are four outcomes: an existing favourite is retitled; a new favourite is created and
    // the entry removed; the favourite is removed and the entry restored; or, with no match, only
    // the deleted flag changes.
    if (isFavorite && m_correspondedFavorite) {
        m_correspondedFavorite->setTitle(title);
    } else if (isFavorite && m_selected) {
        // The order index is seconds with a fraction, for example 1500 ms gives 1.5, so the newest
        // favourite has the largest index.
        const double orderIndex = double(platform::WallClock::now().toMSecsSinceEpoch()) / 1000.0;
        auto *favorite = new Favorite(platform::makeUUIDString(), orderIndex, title, m_selected->url);
        modelContext().insert(favorite);
        // The entry leaves the history once it becomes a favourite; an entry already deleted is
        // skipped.
        if (History *history = m_selected->record; history && !history->isDeleted()) {
            // An entry still on its way into the store goes no further.
            if (m_add && m_add->history() == history)
                m_add->drop();
            modelContext().deleteModel(history);
        }
        setCorrespondedFavorite(favorite);
        // The counter grows by one for each new favourite, and the review check uses the value
        // read before the increment.
        platform::UserDefaults &defaults = platform::UserDefaults::standard();
        const qint64 count = defaults.integer(reviewRequestedCountKey);
        if (asksForReviewAt(count) && m_environment)
            m_environment->requestReview();
        defaults.set(QVariant::fromValue(count + 1), reviewRequestedCountKey);
    } else if (!isFavorite && m_correspondedFavorite) {
        // m_deleted means the entry was removed on conversion. A new entry with the same text and
        // a new uuid replaces it, and keepScreen keeps the open screen.
        if (m_deleted && m_selected) {
            // The entry left the store when it became a favourite; it comes back as a new one.
            auto *restored = new History(platform::makeUUIDString(), platform::WallClock::now(), m_selected->url);
            setSelectedHistory(restored, true);
            addToHistory(restored);
        }
        modelContext().deleteModel(m_correspondedFavorite);
        setCorrespondedFavorite(nullptr);
    }
    // m_deleted ends up equal to isFavorite, meaning the entry is out of the history exactly while
    // it is a favourite.
    setDeleted(isFavorite);
}

void HistoryListView::openLinkForHistory(const platform::URL &url, QRDetailView::OpenURLCompletion completion)
{
    // A null completion is never called.
    platform::URLOpener::shared().open(url, [completion = std::move(completion)](bool opened) {
        if (completion)
            completion(opened);
    });
}

void HistoryListView::updateHistoryURL(const QString &newText)
{
    if (!m_selected)
        return;
    History *history = m_selected->record;
    // The copy is updated first, so the edited text survives even if the record has been freed.
    m_selected->url = newText;
    if (history)
        history->setUrl(newText);
    // Other entries with the new text are deleted, so the history holds that text only once.
    for (History *other : m_histories->resultsAs<History>()) {
        if (other != history && other->url() == newText)
            modelContext().deleteModel(other);
    }
}

bool HistoryListView::handleHistoryURL(const platform::URL &url)
{
    const std::optional<platform::RouteURL> route = platform::RouteURL::read(url);
    // Unlike the favourites handler, this one needs an id value and has no title fallback.
    if (!route || route->host() != showItemWithHost)
        return false;
    const std::optional<QString> id = route->firstValue(idItem);
    if (!id)
        return false;
    const QList<History *> listed = m_histories->resultsAs<History>();
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const History *history) { return history->uuid() == *id; });
    if (found == listed.end())
        return false;
    // Any program can send this link: it must not reveal an entry the lock is hiding.
    if (showsLockOverlay())
        return false;
    // The favourite is looked up before selecting, so the presented screen's favourite state is
    // correct.
    findCorrespondingFavorite(*found);
    setSelectedHistory(*found);
    setIsPresentedDetailSheet(true);
    platform::Analytics::signal(QStringLiteral("URLScheme.showItemWith"),
                                {{QStringLiteral("type"), QStringLiteral("history")}});
    return true;
}

void HistoryListView::unlockHistory()
{
    // Marks an attempt in progress for lockSymbol; with no authenticator the mark is undone at
    // once.
    setTryingUnlock(true);
    if (!m_authentication) {
        setTryingUnlock(false);
        return;
    }
    QPointer<HistoryListView> self(this);
    // After a success, tryingUnlock stays set, because resetUnlockAttempt clears it only while
    // locked. A failure keeps the lock and clears the flag.
    m_authentication->authenticate([self](bool success) {
        if (!self)
            return;
        self->setLocked(!success);
        if (!success)
            self->setTryingUnlock(false);
    });
}

void HistoryListView::relockOnScenePhaseChange()
{
    if (!m_environment)
        return;
    // Any phase other than Active hides and locks the list. Returning to Active only unhides it,
    // so the lock stays until an unlock succeeds.
    if (m_environment->scenePhase() == platform::Environment::ScenePhase::Active) {
        setHideInBackground(false);
    } else {
        setHideInBackground(true);
        setLocked(true);
    }
}

void HistoryListView::resetUnlockAttempt()
{
    if (m_locked)
        setTryingUnlock(false);
}

void HistoryListView::updateLockState()
{
    const bool lockHistory = m_settings->lockHistory();
    // The overlay needs all three conditions: locked, the setting on, and device-owner
    // authentication available. With the setting off, it never shows.
    const bool lockShown =
        m_locked && lockHistory
        && platform::LAContext().canEvaluatePolicy(platform::LAPolicy::DeviceOwnerAuthentication);
    const bool hidden = m_hideInBackground && lockHistory;
    // Emits only when either derived value changes.
    if (lockShown == m_lockShown && hidden == m_hidden)
        return;
    const bool lockShownChanged = lockShown != m_lockShown;
    m_lockShown = lockShown;
    m_hidden = hidden;
    emit lockStateChanged();
    // A change in whether the overlay shows clears a pending attempt flag while still locked, so
    // the button shows the closed lock again.
    if (lockShownChanged)
        resetUnlockAttempt();
}

QString HistoryListView::lockSymbol() const
{
    return m_tryingUnlock ? QStringLiteral("lock.open.fill") : QStringLiteral("lock.fill");
}

QString HistoryListView::unlockText() const
{
    // Any biometry type other than FaceID, including none, gets the second text.
    const bool faceID = platform::LAContext().biometryType() == platform::LABiometryType::FaceID;
    return localized(faceID ? QStringLiteral("Unlock with Face ID") : QStringLiteral("Unlock with Touch ID"));
}

void HistoryListView::makeDetailView()
{
    // The old screen is released only after detailViewChanged, so QML moves to the new screen
    // first.
    QRDetailView *previous = m_detailView;
    m_detailView = nullptr;
    // Records which entry this screen was built for; tellNotSaved and setSelectedHistory compare
    // against it.
    m_detailHistory = selectedHistory();
    if (m_selected) {
        QPointer<HistoryListView> self(this);
        QRDetailView::Callbacks callbacks{
            [self](bool isFavorite, const std::optional<QString> &title) {
                if (self)
                    self->toggleFavoriteFromHistory(isFavorite, title);
            },
            [self](const platform::URL &url, QRDetailView::OpenURLCompletion completion) {
                if (self)
                    self->openLinkForHistory(url, std::move(completion));
            },
            [self](const QString &newText) {
                if (self)
                    self->updateHistoryURL(newText);
            },
        };
        m_detailView = new QRDetailView(
            m_correspondedFavorite != nullptr, std::move(callbacks),
            QRDetailView::viewObjectFactory(m_selected->uuid, std::nullopt, m_selected->url),
            m_sheetEnvironment, QRDetailView::Build::Application, m_settings, this);
        // A refusal stored for this uuid appears on the new screen, and the stored value is
        // cleared in every case.
        if (std::exchange(m_notSavedId, QString()) == m_selected->uuid)
            m_detailView->notSaved();
    }
    emit detailViewChanged();
    if (previous)
        previous->deleteLater();
}

void HistoryListView::setIsPresentedClearHistoryAlert(bool presented)
{
    platform::assignProperty(m_isPresentedClearHistoryAlert, presented, this,
                             &HistoryListView::isPresentedClearHistoryAlertChanged);
}

void HistoryListView::setIsPresentedDetailSheet(bool presented)
{
    // A repeated value does nothing, so presenting an open sheet again does not rebuild it.
    if (m_isPresentedDetailSheet == presented)
        return;
    m_isPresentedDetailSheet = presented;
    // Each presentation shows a fresh detail screen; a closed one stays until then, so the sheet can slide away.
    if (presented)
        makeDetailView();
    emit isPresentedDetailSheetChanged();
}

void HistoryListView::setSelectedHistory(History *history, bool keepScreen)
{
    // A null entry or the current record is ignored.
    if (!history || (m_selected && m_selected->record == history))
        return;
    // The uuid and text are copied, so they outlive the record.
    m_selected = Selection{history, history->uuid(), history->url()};
    // The open sheet shows another entry; an entry restored from its own favourite keeps the screen it is on.
    if (m_isPresentedDetailSheet) {
        // With keepScreen, the open screen is just retargeted; otherwise a different entry
        // rebuilds it.
        if (keepScreen)
            m_detailHistory = history;
        else if (history != m_detailHistory)
            makeDetailView();
    }
    emit selectedHistoryChanged();
}

void HistoryListView::setCorrespondedFavorite(Favorite *favorite)
{
    platform::assignProperty(m_correspondedFavorite, favorite, this, &HistoryListView::correspondedFavoriteChanged);
}

void HistoryListView::setLocked(bool locked)
{
    // assignProperty reports whether the value changed, and an unchanged value skips the
    // recompute.
    if (!platform::assignProperty(m_locked, locked, this, &HistoryListView::lockedChanged))
        return;
    updateLockState();
}

void HistoryListView::setHideInBackground(bool hide)
{
    if (!platform::assignProperty(m_hideInBackground, hide, this, &HistoryListView::hideInBackgroundChanged))
        return;
    updateLockState();
}

void HistoryListView::setDeleted(bool deleted)
{
    platform::assignProperty(m_deleted, deleted, this, &HistoryListView::deletedChanged);
}

void HistoryListView::setTryingUnlock(bool trying)
{
    platform::assignProperty(m_tryingUnlock, trying, this, &HistoryListView::tryingUnlockChanged);
}

} // namespace screens

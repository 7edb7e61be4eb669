/*
 * Drives the favourites section. It holds both list variants, tracks the selected favourite along
 * with a copy of its text, and builds a new detail sheet each time the sheet is presented. A tap
 * or a showItemWith link selects a favourite through setSelectedFavorite, setDeleted and
 * setIsPresentedDetailSheet, in that order. The sheet then calls back through detailCallbacks into
 * toggleFavoriteInList, openLinkForFavorite and updateFavoriteURL. Removing a favourite deletes it
 * and writes its text to the history; if that write fails, keepFavorite puts the favourite back.
 * m_selected, m_deleted and m_detailSheet are kept in step on every path, so the sheet's favourite
 * switch always shows the inverse of m_deleted.
 */
#include "FavoriteListView.h"

#include "records/DataModel.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Localization.h"
#include "platform/runtime/MainQueue.h"
#include "platform/text/RouteURL.h"
#include "platform/services/URLOpener.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/SortDescriptor.h"

namespace screens {

using records::DataModel;
using records::Favorite;
using records::History;

using platform::store::ModelContext;
using platform::store::Query;

FavoriteListView::FavoriteListView(ModelContext *modelContext, Query *favorites, Query *histories,
                                   platform::Binding<bool> scrollDisabled, Action showSettingsAction,
                                   platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_modelContext(modelContext)
    , m_favorites(favorites)
    , m_histories(histories)
    , m_scrollDisabled(std::move(scrollDisabled))
    , m_showSettingsAction(std::move(showSettingsAction))
    , m_environment(environment)
{
    // Both lists send a tap through the same selectFavorite, so either list variant selects and
    // presents in the same way.
    const auto select = [this](Favorite *favorite) { selectFavorite(favorite); };
    // Only the version 18 list gets the reorder callback. Its from and to are positions in the
    // favorites query result, which swapOrderIndex exchanges.
    m_list18 = new FavoriteList18(
        favorites, m_scrollDisabled, [this](int from, int to) { swapOrderIndex(from, to); }, select, environment,
        spacing, this);
    m_list17 = new FavoriteList17(favorites, select, environment, spacing, this);
    // The empty hint is derived from the query count, so every count change is forwarded as a hint
    // change.
    connect(favorites, &Query::countChanged, this, &FavoriteListView::showsEmptyHintChanged);
    // Without an environment, usesReorderableList reads the default system version and never
    // signals a change.
    if (environment)
        connect(environment, &platform::Environment::systemVersionChanged, this,
                &FavoriteListView::usesReorderableListChanged);
}

FavoriteListView::~FavoriteListView() = default;

Query *FavoriteListView::makeFavoritesQuery(ModelContext *context, QObject *parent)
{
    return Query::make<Favorite>(
        context, {{QStringLiteral("orderIndex"), platform::store::SortOrder::reverse}}, parent);
}

Query *FavoriteListView::makeHistoriesQuery(ModelContext *context, QObject *parent)
{
    return Query::make<History>(context, {}, parent);
}

bool FavoriteListView::showsEmptyHint() const
{
    // A missing query counts as empty, so the hint is shown instead of an empty list.
    return !m_favorites || m_favorites->count() == 0;
}

bool FavoriteListView::usesReorderableList() const
{
    // For example, system version 17.5 gives false, and the view uses FavoriteList17.
    return m_environment ? m_environment->systemVersionAtLeast(18)
                         : platform::Environment::defaultSystemVersion() >= QVersionNumber(18);
}

QString FavoriteListView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void FavoriteListView::showSettings()
{
    if (m_showSettingsAction)
        m_showSettingsAction();
}

void FavoriteListView::selectFavorite(Favorite *favorite)
{
    // This is read before setSelectedFavorite, which creates m_selected on the first tap.
    const bool selectedBefore = m_selected.has_value();
    setSelectedFavorite(favorite);
    setDeleted(false);
    // The first selection presents the sheet at once.
    if (!selectedBefore) {
        setIsPresentedDetailSheet(true);
        return;
    }
    // Later selections present after representDelay. The QPointer skips the call if this view has
    // been destroyed in the meantime.
    QPointer<FavoriteListView> self(this);
    platform::MainQueue::asyncAfter(representDelay, [self] {
        if (self)
            self->setIsPresentedDetailSheet(true);
    });
}

void FavoriteListView::toggleFavoriteInList(bool flag, const std::optional<QString> &title)
{
    // Both branches need a selection and a model context; without either, the call does nothing.
    if (!m_selected || !m_modelContext)
        return;
    // The record may already be null if the store has freed it, so the text is copied by value and
    // survives either way.
    Favorite *favorite = m_selected->record;
    const QString url = m_selected->url;
    // This captures url by reference, which is valid because the lambda only runs within this
    // call. It deletes every history entry with the same text.
    const auto deleteHistories = [this, &url] {
        if (!m_histories)
            return;
        for (History *entry : m_histories->resultsAs<History>()) {
            if (entry->url() == url)
                m_modelContext->deleteModel(entry);
        }
    };
    if (!flag) {
        // kept stays empty when the favourite is already deleted or freed; in that case a failed
        // history write restores nothing.
        std::optional<Kept> kept;
        if (favorite && !favorite->isDeleted()) {
            // The snapshot keeps the uuid, order, title and text, so keepFavorite can rebuild the
            // favourite if the object has been freed by then.
            kept = Kept{favorite, favorite->uuid(), favorite->orderIndex(), favorite->title(), url};
            m_modelContext->deleteModel(favorite);
        }
        // Existing entries with this text go before the new one is added, so the history ends up
        // with a single entry for it.
        deleteHistories();
        setDeleted(true);
        // The favourite goes for good only once the code is in the history: else the code would be in neither list.
        QPointer<FavoriteListView> self(this);
        // m_add is kept so that making it a favourite again can drop this entry if it has not yet
        // reached the store.
        m_add = DataModel::shared().addHistory(
            new History(platform::makeUUIDString(), platform::WallClock::now(), url), this,
            [self, kept](bool saved, const QString &) {
                // Only a failed write for which a snapshot exists restores the favourite.
                if (self && !saved && kept)
                    self->keepFavorite(*kept);
            });
        return;
    }
    // m_deleted means this sheet's favourite was removed earlier. Making it a favourite again
    // inserts a new Favorite with a new uuid; the old object is not reused.
    if (m_deleted) {
        // The entry the removal added goes again: one still on its way into the store goes no further.
        if (m_add)
            m_add->drop();
        // The order index is the current time in seconds with a fraction, for example 1500 ms
        // gives 1.5. The newest favourite therefore has the largest index and sorts first under
        // the reverse sort.
        const double orderIndex = double(platform::WallClock::now().toMSecsSinceEpoch()) / 1000.0;
        auto *added = new Favorite(platform::makeUUIDString(), orderIndex, title, url);
        m_modelContext->insert(added);
        // Selecting the new object lets later retitles and text edits reach it.
        setSelectedFavorite(added);
        // Removes the history entry that the earlier removal wrote, if it has already been stored.
        deleteHistories();
    } else if (favorite) {
        // The favourite is still in the list, so true only updates its title.
        favorite->setTitle(title);
    }
    // Both branches end with m_deleted equal to !flag, which the sheet's favourite switch follows.
    setDeleted(!flag);
}

void FavoriteListView::keepFavorite(const Kept &kept)
{
    if (!m_modelContext)
        return;
    // Its deletion taken back, or once written, the same favourite stored again.
    Favorite *favorite = kept.record;
    // A deleted object that is still in memory is inserted again as it is. A freed one is rebuilt
    // from the snapshot with the same uuid, so links by id still find it. A favourite that is
    // alive and not deleted is left alone.
    if (favorite && favorite->isDeleted())
        m_modelContext->insert(favorite);
    else if (!favorite)
        m_modelContext->insert(favorite = new Favorite(kept.uuid, kept.orderIndex, kept.title, kept.url));
    // The open selection still refers to the kept favourite if it is marked removed and its record
    // is either the kept one or has since been freed.
    const bool shown = m_deleted && m_selected && (m_selected->record == kept.record || !m_selected->record);
    if (shown) {
        setSelectedFavorite(favorite);
        setDeleted(false);
    }
    // The sheet reports the failure itself only while it is presented and showing this favourite.
    // Otherwise a haptic and notSavedOffScreen tell the user.
    if (shown && m_isPresentedDetailSheet && m_detailSheet) {
        m_detailSheet->notSaved();
    } else {
        platform::Haptics::shared().play(platform::Haptics::Feedback::Error);
        emit notSavedOffScreen();
    }
}

void FavoriteListView::openLinkForFavorite(const platform::URL &url, std::function<void(bool opened)> completion)
{
    // The completion goes to the opener unchanged and receives whether the link opened.
    platform::URLOpener::shared().open(url, std::move(completion));
}

void FavoriteListView::updateFavoriteURL(const QString &text)
{
    if (!m_selected)
        return;
    // The copy is updated even when the record is freed, so making it a favourite again later uses
    // the edited text.
    m_selected->url = text;
    if (Favorite *favorite = m_selected->record)
        favorite->setUrl(text);
}

void FavoriteListView::swapOrderIndex(int from, int to)
{
    if (!m_favorites)
        return;
    // from and to index this snapshot, which is ordered by reverse orderIndex. Out-of-range values
    // are ignored.
    const QList<Favorite *> favorites = m_favorites->resultsAs<Favorite>();
    if (from < 0 || to < 0 || from >= favorites.size() || to >= favorites.size())
        return;
    Favorite *first = favorites[from];
    Favorite *second = favorites[to];
    // For example, positions 0 and 2 with indices 30 and 10 hold 10 and 30 after the swap, so
    // those two rows trade places.
    const double a = first->orderIndex();
    const double b = second->orderIndex();
    first->setOrderIndex(b);
    second->setOrderIndex(a);
    // Re-sorted now, so that a further move of the same drag before the next turn sees the new order.
    m_favorites->refresh();
}

bool FavoriteListView::handleFavoriteURL(const platform::URL &url)
{
    const auto route = platform::RouteURL::read(url);
    // Only the showItemWith host with at least one query item is handled; everything else returns
    // false.
    if (!route || route->host() != QLatin1String("showItemWith") || route->queryItems().empty())
        return false;
    const QList<Favorite *> favorites = m_favorites ? m_favorites->resultsAs<Favorite>() : QList<Favorite *>();
    Favorite *chosen = nullptr;
    // An id item with a value takes precedence. An id that matches no favourite fails without
    // falling back to the title.
    const auto idItem = route->firstItem(QStringLiteral("id"));
    if (idItem && idItem->value) {
        for (Favorite *favorite : favorites) {
            if (favorite->uuid() == *idItem->value) {
                chosen = favorite;
                break;
            }
        }
    } else {
        const auto title = route->firstValue(QStringLiteral("title"));
        if (!title)
            return false;
        for (Favorite *favorite : favorites) {
            // The first favourite in display order whose title is equal wins.
            if (favorite->title() == title) {
                chosen = favorite;
                break;
            }
        }
    }
    if (!chosen)
        return false;
    // The selection is set before presenting, so buildDetailSheet builds the sheet for the linked
    // favourite.
    setSelectedFavorite(chosen);
    setDeleted(false);
    setIsPresentedDetailSheet(true);
    platform::Analytics::signal(QStringLiteral("URLScheme.showItemWith"), {{QStringLiteral("type"), QStringLiteral("favorite")}});
    return true;
}

void FavoriteListView::setIsPresentedDetailSheet(bool presented)
{
    // The new sheet content exists before isPresentedDetailSheetChanged fires. A false value
    // builds nothing and leaves the old sheet in place.
    if (presented)
        buildDetailSheet();
    platform::assignProperty(m_isPresentedDetailSheet, presented, this,
                             &FavoriteListView::isPresentedDetailSheetChanged);
}

void FavoriteListView::setSelectedFavorite(Favorite *favorite)
{
    // A null favourite or the current record is ignored, so tapping it again keeps the edited text
    // in m_selected.
    if (!favorite || (m_selected && m_selected->record == favorite))
        return;
    m_selected = Selection{favorite, favorite->url()};
    // An existing sheet gets fresh callbacks; they act on whatever m_selected holds when they are
    // called.
    if (m_detailSheet)
        m_detailSheet->setCallbacks(detailCallbacks());
    emit selectedFavoriteChanged();
}

void FavoriteListView::setDeleted(bool deleted)
{
    // An unchanged value emits nothing and leaves the sheet alone.
    if (m_deleted == deleted)
        return;
    m_deleted = deleted;
    if (m_detailSheet)
        m_detailSheet->setIsFavorite(!deleted);
    emit deletedChanged();
}

QRDetailView::Callbacks FavoriteListView::detailCallbacks()
{
    // Each callback checks the pointer, so a sheet that outlives this view does nothing, and an
    // open-link call then reports false.
    QPointer<FavoriteListView> self(this);
    return {
        [self](bool flag, const std::optional<QString> &title) {
            if (self)
                self->toggleFavoriteInList(flag, title);
        },
        [self](const platform::URL &url, QRDetailView::OpenURLCompletion completion) {
            if (self)
                self->openLinkForFavorite(url, std::move(completion));
            else if (completion)
                completion(false);
        },
        [self](const QString &text) {
            if (self)
                self->updateFavoriteURL(text);
        },
    };
}

void FavoriteListView::buildDetailSheet()
{
    // With no selection, or a freed record, nothing is built and the old sheet stays.
    Favorite *favorite = selectedFavorite();
    if (!favorite)
        return;
    const QPointer<QRDetailView> previous = m_detailSheet;
    // One environment for every sheet, as the sheets' drawing outlives each screen by a turn or two.
    if (!m_sheetEnvironment && m_environment) {
        QPointer<FavoriteListView> self(this);
        m_sheetEnvironment = m_environment->makePresentationChild(
            [self] {
                if (self)
                    self->setIsPresentedDetailSheet(false);
            },
            this);
    }
    // The sheet starts as a favourite unless the selection has been removed. It is built from the
    // favourite's uuid, title and current text.
    m_detailSheet = new QRDetailView(!m_deleted, detailCallbacks(),
                                     QRDetailView::viewObjectFactory(favorite->uuid(), favorite->title(), favorite->url()),
                                     m_sheetEnvironment, QRDetailView::Build::Application, nullptr, this);
    emit favoriteDetailSheetChanged();
    // Only now, so that the sheet drawing the old screen lets go of it before it goes.
    if (previous)
        previous->deleteLater();
}

} // namespace screens

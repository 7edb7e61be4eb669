/*
 * Drives the share extension's root view: it stores the shared text as a new History entry,
 * matches it against the stored favourites and builds the detail screen, whose callbacks write
 * favourite toggles and text edits back into the main context. The constructor starts the save;
 * showDetailOnAppear must then run to find the favourite and make the sheet. The entry pointer
 * m_newQRCode, the current favourite and m_notSaved are state that those callbacks change. Turning
 * isShowingSheet to false runs the close action.
 */
#include "ActionContentView.h"

#include "app/watch/SessionManager.h"
#include "platform/foundation/AssignProperty.h"
#include "records/DataModel.h"
#include "records/settings/PublicSettings.h"

#include "platform/services/Analytics.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/WidgetCenter.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"

namespace extension {

using records::DataModel;
using records::Favorite;
using records::History;
using records::PublicSettings;

using platform::store::ModelContext;
using platform::store::SortOrder;
using platform::store::runOrPrint;

ActionContentView::ActionContentView(const QString &qrContent, CloseAction closeAction, OpenURLAction openURLAction,
                                     platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_modelContainer(&DataModel::shared().modelContainer())
    , m_closeAction(std::move(closeAction))
    , m_openURLAction(std::move(openURLAction))
    , m_environment(environment)
{
    // The entry gets a fresh UUID and the current time and is saved before any favourite lookup,
    // so a text that is already a favourite is first stored and then dropped in
    // showDetailOnAppear.
    m_newQRCode = new History(platform::makeUUIDString(), platform::WallClock::now(), qrContent);
    addToHistory(m_newQRCode);
    platform::Analytics::signal(QStringLiteral("Import.shareSheet"));
    // Every change of isShowingSheet runs closeOnSheetDismiss, which closes only on the change to
    // false.
    connect(this, &ActionContentView::isShowingSheetChanged, this, &ActionContentView::closeOnSheetDismiss);
}

ActionContentView::~ActionContentView() = default;

void ActionContentView::addToHistory(History *history)
{
    // The QPointer guards the completion: if this view is gone when the save answers, the result
    // is ignored.
    QPointer<ActionContentView> self(this);
    // m_add keeps the running add so that dropNewQRCode can stop it while it is still pending.
    m_add = DataModel::shared().addHistory(history, this, [self](bool saved, const QString &failure) {
        if (self)
            self->addFinished(saved, failure);
    });
}

void ActionContentView::addFinished(bool saved, const QString &failure)
{
    // A failed save is remembered, so a detail view made later still shows the not-saved state;
    // savingFinished is emitted whether or not the save worked.
    if (!saved) {
        m_notSaved = true;
        platform::print(QStringLiteral("The code could not be saved: ") + failure);
        if (m_detailView)
            m_detailView->notSaved();
    }
    emit savingFinished();
}

void ActionContentView::dropNewQRCode()
{
    // While the add is pending it is dropped instead of the model being deleted from the main
    // context; once it has finished, the model is deleted.
    if (isSaving())
        m_add->drop();
    else
        m_modelContainer->mainContext()->deleteModel(m_newQRCode);
}

void ActionContentView::setIsShowingSheet(bool showing)
{
    platform::assignProperty(m_isShowingSheet, showing, this, &ActionContentView::isShowingSheetChanged);
}

void ActionContentView::setCorrespondedFavorite(Favorite *favorite)
{
    m_correspondedFavorite = favorite;
    // The screen is told anew, as a render would.
    if (m_detailView)
        m_detailView->setIsFavorite(favorite != nullptr);
}

void ActionContentView::findCorrespondingFavorite()
{
    // Cleared first, so a text with no match, or a failed fetch, leaves no earlier favourite in
    // place.
    setCorrespondedFavorite(nullptr);
    QList<Favorite *> favorites;
    if (!runOrPrint([&] {
            favorites = m_modelContainer->mainContext()->fetch<Favorite>(
                {{QStringLiteral("orderIndex"), SortOrder::reverse}});
        }))
        return;
    // Favourites come sorted by orderIndex, highest first, and each match is set in turn, so the
    // last match, the one with the lowest orderIndex, is the one kept.
    for (Favorite *favorite : favorites) {
        if (favorite->url() == m_newQRCode->url()) {
            setCorrespondedFavorite(favorite);
            platform::print(QStringLiteral("Found corresponded favorite: ") + favorite->uuid());
        }
    }
}

void ActionContentView::showDetailOnAppear()
{
    findCorrespondingFavorite();
    // A favourite with the same text already exists, so the new history entry is not kept.
    if (m_correspondedFavorite) {
        platform::print(QStringLiteral("Should delete"));
        dropNewQRCode();
    }
    makeDetailView();
    setIsShowingSheet(true);
}

screens::QRDetailView *ActionContentView::makeDetailView()
{
    if (m_detailView)
        return m_detailView;
    QPointer<ActionContentView> self(this);
    screens::QRDetailView::Callbacks callbacks{
        [self](bool isFavorite, const std::optional<QString> &title) {
            if (self)
                self->toggleFavorite(isFavorite, title);
        },
        [self](const platform::URL &url, const screens::QRDetailView::OpenURLCompletion &completion) {
            // With the view gone or no open action, the completion still receives false.
            const bool opened = self && self->m_openURLAction && self->m_openURLAction(url);
            if (completion)
                completion(opened);
        },
        [self](const QString &newText) {
            if (self)
                self->updateURL(newText);
        },
    };
    // The sheet's content dismisses its own presentation.
    m_sheetEnvironment = m_environment->makePresentationChild([self] {
        if (self)
            self->setIsShowingSheet(false);
    }, this);
    // The favourite flag reflects the lookup done just before in showDetailOnAppear; the view
    // factory gets the new entry's uuid and text.
    m_detailView = new screens::QRDetailView(
        m_correspondedFavorite != nullptr, callbacks,
        screens::QRDetailView::viewObjectFactory(m_newQRCode->uuid(), std::nullopt, m_newQRCode->url()),
        m_sheetEnvironment, screens::QRDetailView::Build::Extension, &PublicSettings::shared(), this);
    // A save that failed before this view existed is passed on now.
    if (m_notSaved)
        m_detailView->notSaved();
    emit detailViewChanged();
    return m_detailView;
}

void ActionContentView::closeOnSheetDismiss()
{
    if (!m_isShowingSheet && m_closeAction)
        m_closeAction();
}

void ActionContentView::toggleFavorite(bool isFavorite, const std::optional<QString> &title)
{
    ModelContext &context = *m_modelContainer->mainContext();
    if (isFavorite) {
        if (m_correspondedFavorite) {
            m_correspondedFavorite->setTitle(title);
        } else {
            // Seconds since the epoch, so newer favourites get higher indexes and sort first; for
            // example 2500 ms gives 2.5.
            const double orderIndex = double(platform::WallClock::now().toMSecsSinceEpoch()) / 1000.0;
            context.insert(new Favorite(platform::makeUUIDString(), orderIndex, title, m_newQRCode->url()));
            platform::print(m_newQRCode->uuid());
            // Once the text is a favourite, its history entry is no longer wanted.
            dropNewQRCode();
        }
    } else if (m_correspondedFavorite) {
        // Unfavouriting puts the text back into the history as a new entry with a new id and time,
        // which becomes m_newQRCode; m_notSaved is reset for this new save.
        auto *entry = new History(platform::makeUUIDString(), platform::WallClock::now(), m_newQRCode->url());
        m_notSaved = false;
        addToHistory(entry);
        m_newQRCode = entry;
        context.deleteModel(m_correspondedFavorite);
    }

    // Only after a successful save are the widgets and the watch refreshed and the favourite
    // looked up again, so the detail view's flag follows the store.
    if (!runOrPrint([&] { context.save(); }))
        return;
    platform::WidgetCenter::shared().reloadAllTimelines();
    app::SessionManager::shared().syncFavoritesToWatch();
    if (!runOrPrint([&] { context.save(); }))
        return;
    findCorrespondingFavorite();
}

void ActionContentView::updateURL(const QString &newText)
{
    ModelContext &context = *m_modelContainer->mainContext();
    // The shown entry takes the new text first and is the one entry spared by the sweep below.
    m_newQRCode->setUrl(newText);
    // Under the write lock, so that an entry another program saves meanwhile with the same text is seen and goes.
    runOrPrint([&] {
        context.transaction([&] {
            // Every other history entry with exactly the new text is deleted, so that text remains
            // only once in the history.
            for (History *entry : context.fetch<History>({{QStringLiteral("date"), SortOrder::reverse}})) {
                if (entry != m_newQRCode && entry->url() == newText)
                    context.deleteModel(entry);
            }
        });
    });
}

} // namespace extension

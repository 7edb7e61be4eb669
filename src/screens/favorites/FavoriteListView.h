#pragma once

#include "FavoriteList17.h"
#include "FavoriteList18.h"

#include "records/HistoryAdd.h"
#include "records/Records.h"
#include "screens/detail/QRDetailView.h"

#include "platform/foundation/URL.h"
#include "platform/store/ModelContext.h"
#include "platform/store/Query.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace screens {

// The favourites section of the main screen: the header with the settings button, a hint while there are no
// favourites, and the favourites in the user's order (reorderable from system version 18 on). A tap opens the
// favourite in the detail sheet, through whose callbacks it is removed, made a favourite again, retitled or given
// a new text; the application's showItemWith URL opens a favourite too.
class FavoriteListView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FavoriteListViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::store::Query *favorites READ favorites CONSTANT)
    Q_PROPERTY(bool showsEmptyHint READ showsEmptyHint NOTIFY showsEmptyHintChanged)
    // From system version 18 on the list is FavoriteList18, before it FavoriteList17.
    Q_PROPERTY(bool usesReorderableList READ usesReorderableList NOTIFY usesReorderableListChanged)
    Q_PROPERTY(screens::FavoriteList18 *list18 READ list18 CONSTANT)
    Q_PROPERTY(screens::FavoriteList17 *list17 READ list17 CONSTANT)
    Q_PROPERTY(bool isPresentedDetailSheet READ isPresentedDetailSheet WRITE setIsPresentedDetailSheet
                   NOTIFY isPresentedDetailSheetChanged)
    Q_PROPERTY(QObject *selectedFavorite READ selectedFavoriteObject NOTIFY selectedFavoriteChanged)
    Q_PROPERTY(bool deleted READ deleted NOTIFY deletedChanged)
    // The content of the detail sheet; none until a favourite has been selected.
    Q_PROPERTY(screens::QRDetailView *favoriteDetailSheet READ favoriteDetailSheet NOTIFY favoriteDetailSheetChanged)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    using Action = std::function<void()>;

    static constexpr double spacing = 18;
    // A later selection waits this long before the sheet opens.
    static constexpr double representDelay = 0.1;

    // What the main screen gives: the model context of its tree, the two queries (makeFavoritesQuery,
    // makeHistoriesQuery), its scroll lock and the action that opens the settings sheet.
    FavoriteListView(platform::store::ModelContext *modelContext, platform::store::Query *favorites,
                     platform::store::Query *histories, platform::Binding<bool> scrollDisabled,
                     Action showSettingsAction, platform::Environment *environment, QObject *parent = nullptr);
    ~FavoriteListView() override;

    // Every favourite, larger orderIndex first.
    static platform::store::Query *makeFavoritesQuery(platform::store::ModelContext *context, QObject *parent);
    // Every history entry in the store's own order.
    static platform::store::Query *makeHistoriesQuery(platform::store::ModelContext *context, QObject *parent);

    platform::store::Query *favorites() const { return m_favorites; }
    platform::store::Query *histories() const { return m_histories; }
    bool showsEmptyHint() const;
    bool usesReorderableList() const;
    FavoriteList18 *list18() const { return m_list18; }
    FavoriteList17 *list17() const { return m_list17; }
    bool isPresentedDetailSheet() const { return m_isPresentedDetailSheet; }
    // True builds the sheet's content anew for the selected favourite; false is the user's dismissal.
    void setIsPresentedDetailSheet(bool presented);
    // The selected favourite while it is in memory: once taken out of the favourites the store frees it.
    records::Favorite *selectedFavorite() const { return m_selected ? m_selected->record.data() : nullptr; }
    QObject *selectedFavoriteObject() const { return selectedFavorite(); }
    bool deleted() const { return m_deleted; }
    QRDetailView *favoriteDetailSheet() const { return m_detailSheet; }
    platform::Environment *environment() const { return m_environment; }

    Q_INVOKABLE QString localized(const QString &key) const;
    // The header's gear button.
    Q_INVOKABLE void showSettings();

    void selectFavorite(records::Favorite *favorite);
    // The detail sheet's callbacks, for the favourite the sheet was built for: the selected one.
    void toggleFavoriteInList(bool flag, const std::optional<QString> &title);
    void openLinkForFavorite(const platform::URL &url, std::function<void(bool opened)> completion);
    void updateFavoriteURL(const QString &text);
    // Exchanges the orderIndex values of the favourites at two positions of the list.
    void swapOrderIndex(int from, int to);
    // The open-URL handler: "showItemWith" with the id of a favourite, or without one its title. True when it
    // opened one.
    bool handleFavoriteURL(const platform::URL &url);

signals:
    void showsEmptyHintChanged();
    void usesReorderableListChanged();
    void isPresentedDetailSheetChanged();
    void selectedFavoriteChanged();
    void deletedChanged();
    void favoriteDetailSheetChanged();
    // A favourite taken back to the history stayed a favourite, as its history entry could not be written, and no
    // sheet of it is open to say so.
    void notSavedOffScreen();

private:
    // A favourite taken back to the history, as it was.
    struct Kept {
        QPointer<records::Favorite> record;
        QString uuid;
        double orderIndex = 0;
        std::optional<QString> title;
        QString url;
    };
    // Its history entry could not be written: the favourite stays, and the user is told.
    void keepFavorite(const Kept &kept);
    void setSelectedFavorite(records::Favorite *favorite);
    void setDeleted(bool deleted);
    QRDetailView::Callbacks detailCallbacks();
    void buildDetailSheet();

    QPointer<platform::store::ModelContext> m_modelContext;
    QPointer<platform::store::Query> m_favorites;
    QPointer<platform::store::Query> m_histories;
    platform::Binding<bool> m_scrollDisabled;
    Action m_showSettingsAction;
    QPointer<platform::Environment> m_environment;
    FavoriteList18 *m_list18 = nullptr;
    FavoriteList17 *m_list17 = nullptr;
    bool m_isPresentedDetailSheet = false;
    // The selection, its text kept by value too: a favourite taken out of the favourites leaves the store (and
    // memory), and making it a favourite again needs its text.
    struct Selection {
        QPointer<records::Favorite> record;
        QString url;
    };
    std::optional<Selection> m_selected;
    bool m_deleted = false;
    QPointer<QRDetailView> m_detailSheet;
    QPointer<records::HistoryAdd> m_add; // the history entry of the favourite taken back, while it waits
    platform::Environment *m_sheetEnvironment = nullptr;
};

} // namespace screens

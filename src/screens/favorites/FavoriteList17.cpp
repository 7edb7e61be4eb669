/*
 * Builds one HistoryCellView per favourite through FavoriteRowCells, each tap calling the select
 * action with that favourite. The favourite is held by QPointer, so a tap after it has been
 * deleted does nothing.
 */
#include "FavoriteList17.h"

namespace screens {

using records::Favorite;

FavoriteList17::FavoriteList17(platform::store::Query *favorites, SelectAction selectAction,
                               platform::Environment *environment, double spacing, QObject *parent)
    : QObject(parent)
    , m_favorites(favorites)
    , m_spacing(spacing)
{
    m_cells = std::make_unique<FavoriteRowCells<HistoryCellView>>(
        favorites, this, [this, select = std::move(selectAction), environment](Favorite *favorite) {
            QPointer<Favorite> record(favorite);
            // No delete action: the row cannot be swiped.
            return new HistoryCellView(
                favorite->title(), favorite->url(),
                [select, record] {
                    if (record && select)
                        select(record);
                },
                {}, environment, this);
        });
}

FavoriteList17::~FavoriteList17() = default;

HistoryCellView *FavoriteList17::cellFor(QObject *favorite)
{
    return m_cells->cellFor(favorite);
}

QList<HistoryCellView *> FavoriteList17::cells()
{
    return m_cells->cells();
}

} // namespace screens

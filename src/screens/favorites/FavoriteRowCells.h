#pragma once

#include "records/Records.h"

#include "platform/store/Query.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace screens {

// The row objects of a list of favourites, one per favourite for as long as that favourite is in the query's
// result, so that a row keeps its state while the list re-sorts. A row follows its favourite's title and text.
template <typename Cell>
class FavoriteRowCells {
public:
    using Make = std::function<Cell *(records::Favorite *favorite)>;

    FavoriteRowCells(platform::store::Query *favorites, QObject *owner, Make make)
        : m_favorites(favorites)
        , m_owner(owner)
        , m_make(std::move(make))
    {
        QObject::connect(favorites, &platform::store::Query::resultsChanged, owner, [this] { prune(); });
    }

    // The row of a favourite of the result, made on first request; none for anything else.
    Cell *cellFor(QObject *record)
    {
        auto *favorite = qobject_cast<records::Favorite *>(record);
        if (!favorite || !m_favorites || !m_favorites->results().contains(favorite))
            return nullptr;
        if (Cell *cell = m_cells.value(favorite))
            return cell;
        Cell *cell = m_make(favorite);
        QObject::connect(favorite, &records::Favorite::titleChanged, cell,
                         [cell, favorite] { cell->setTitle(favorite->title()); });
        QObject::connect(favorite, &records::Favorite::urlChanged, cell,
                         [cell, favorite] { cell->setUrl(favorite->url()); });
        m_cells.insert(favorite, cell);
        return cell;
    }

    // The rows in display order.
    QList<Cell *> cells()
    {
        QList<Cell *> list;
        if (m_favorites) {
            for (platform::store::PersistentModel *record : m_favorites->results())
                list.append(cellFor(record));
        }
        return list;
    }

private:
    void prune()
    {
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (!m_favorites || !m_favorites->results().contains(it.key())) {
                // Its QML row goes away in the same pass; let it go first.
                if (it.value())
                    it.value()->deleteLater();
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
    }

    QPointer<platform::store::Query> m_favorites;
    QObject *m_owner;
    Make m_make;
    QHash<records::Favorite *, QPointer<Cell>> m_cells;
};

} // namespace screens

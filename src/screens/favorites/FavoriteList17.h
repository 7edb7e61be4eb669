#pragma once

#include "FavoriteRowCells.h"

#include "records/Records.h"
#include "screens/rows/HistoryCellView.h"

#include "platform/store/Query.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

namespace screens {

// The favourites in the user's order for systems before version 18: plain rows that open a favourite on a tap,
// without reordering and without swipe-to-delete.
class FavoriteList17 : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FavoriteList17Object)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::store::Query *favorites READ favorites CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

public:
    using SelectAction = std::function<void(records::Favorite *favorite)>;

    FavoriteList17(platform::store::Query *favorites, SelectAction selectAction, platform::Environment *environment,
                   double spacing = 18, QObject *parent = nullptr);
    ~FavoriteList17() override;

    platform::store::Query *favorites() const { return m_favorites; }
    double spacing() const { return m_spacing; }

    // The row of a favourite of the list (made on first request and kept while the favourite is listed).
    Q_INVOKABLE screens::HistoryCellView *cellFor(QObject *favorite);
    // Every row, in display order.
    QList<HistoryCellView *> cells();

private:
    QPointer<platform::store::Query> m_favorites;
    double m_spacing;
    std::unique_ptr<FavoriteRowCells<HistoryCellView>> m_cells;
};

} // namespace screens

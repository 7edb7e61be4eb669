#pragma once

#include "FavoriteCellView.h"
#include "FavoriteRowCells.h"

#include "records/Records.h"

#include "platform/store/Query.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "platform/ui/SimultaneousDrag.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

namespace screens {

// The favourites in the user's order, reorderable by dragging: a long press lifts a row, a floating copy follows
// the pointer, and whenever the copy's centre reaches another slot the lifted favourite and the one in that slot
// exchange places (the owner swaps their orderIndex values and its query re-sorts). On release the copy glides
// into the lifted favourite's slot. Its QML file draws the rows and the copy and forwards the drag gesture.
class FavoriteList18 : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FavoriteList18Object)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::store::Query *favorites READ favorites CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double minimumDragDistance READ minimumDragDistance CONSTANT)
    Q_PROPERTY(double defaultAnimationDuration READ defaultAnimationDuration CONSTANT)
    Q_PROPERTY(QSizeF dragDifference READ dragDifference NOTIFY dragDifferenceChanged)
    Q_PROPERTY(bool isGestureActive READ isGestureActive WRITE setIsGestureActive NOTIFY isGestureActiveChanged)
    Q_PROPERTY(double cellPositionYOnList READ cellPositionYOnList NOTIFY draggingItemChanged)
    Q_PROPERTY(double cellHeight READ cellHeight NOTIFY draggingItemChanged)
    Q_PROPERTY(QObject *draggingItem READ draggingItemObject NOTIFY draggingItemChanged)
    // The copy of the lifted row that follows the pointer; none while no row is lifted.
    Q_PROPERTY(screens::FavoriteCellView *floatingCell READ floatingCell NOTIFY draggingItemChanged)
    Q_PROPERTY(bool runningMoveAnimation READ runningMoveAnimation NOTIFY runningMoveAnimationChanged)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    // The drag gesture over the whole list, recognised beside the rows' own and the scroll view's.
    Q_PROPERTY(platform::SimultaneousDrag *dragGesture READ dragGesture CONSTANT)

public:
    using ReorderAction = std::function<void(int from, int to)>;
    using SelectAction = std::function<void(records::Favorite *favorite)>;

    static constexpr double minimumDragDistanceValue = 20;
    // The platform's default animation (the drop glide and the rows sliding into their new places).
    static constexpr double defaultAnimationDurationValue = 0.35;

    FavoriteList18(platform::store::Query *favorites, platform::Binding<bool> scrollDisabled,
                   ReorderAction reorderAction, SelectAction selectAction, platform::Environment *environment,
                   double spacing = 18, QObject *parent = nullptr);
    ~FavoriteList18() override;

    platform::store::Query *favorites() const { return m_favorites; }
    double spacing() const { return m_spacing; }
    double minimumDragDistance() const { return minimumDragDistanceValue; }
    double defaultAnimationDuration() const { return defaultAnimationDurationValue; }
    QSizeF dragDifference() const { return m_dragDifference; }
    bool isGestureActive() const { return m_isGestureActive; }
    // The list's drag gesture began (true) or ended or was cancelled (false).
    void setIsGestureActive(bool active);
    double cellPositionYOnList() const { return m_cellPositionYOnList; }
    double cellHeight() const { return m_cellHeight; }
    records::Favorite *draggingItem() const { return m_draggingItem; }
    QObject *draggingItemObject() const { return m_draggingItem; }
    FavoriteCellView *floatingCell() const { return m_floatingCell; }
    bool runningMoveAnimation() const { return m_runningMoveAnimation; }
    platform::Environment *environment() const { return m_environment; }
    platform::SimultaneousDrag *dragGesture() const { return m_dragGesture; }

    // The row of a favourite of the list (made on first request and kept while the favourite is listed).
    Q_INVOKABLE screens::FavoriteCellView *cellFor(QObject *favorite);
    // Every row, in display order.
    QList<FavoriteCellView *> cells();

    // A row's long press: lifts that favourite at the row's measured top edge and height.
    void beginDrag(records::Favorite *favorite, double position, double height);
    // The slot in which the lifted row's centre lies when its top edge is at y.
    int targetIndex(double y) const;
    // Moves the favourite one place up (-1) or down (1), exchanging places with its neighbour as a drag does.
    void moveBy(records::Favorite *favorite, int places);
    // The drag gesture moved: its translation since the pointer went down.
    Q_INVOKABLE void handleDragChange(double translationWidth, double translationHeight);

signals:
    void dragDifferenceChanged();
    void isGestureActiveChanged();
    void draggingItemChanged();
    void runningMoveAnimationChanged();

private:
    QList<records::Favorite *> currentFavorites() const;
    void setDragDifference(QSizeF difference);
    void setDraggingItem(records::Favorite *favorite);
    void setRunningMoveAnimation(bool running);
    void dropDraggedRow();
    void updateScrollLock();

    QPointer<platform::store::Query> m_favorites;
    platform::Binding<bool> m_scrollDisabled;
    ReorderAction m_reorderAction;
    SelectAction m_selectAction;
    QPointer<platform::Environment> m_environment;
    double m_spacing;
    std::unique_ptr<FavoriteRowCells<FavoriteCellView>> m_cells;
    QSizeF m_dragDifference{0, 0};
    bool m_isGestureActive = false;
    double m_cellPositionYOnList = 0;
    double m_cellHeight = 0;
    QPointer<records::Favorite> m_draggingItem;
    FavoriteCellView *m_floatingCell = nullptr;
    bool m_runningMoveAnimation = false;
    platform::SimultaneousDrag *m_dragGesture;
};

} // namespace screens

#include "FavoriteList18.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/runtime/MainQueue.h"

#include <algorithm>

namespace screens {

using records::Favorite;

FavoriteList18::FavoriteList18(platform::store::Query *favorites, platform::Binding<bool> scrollDisabled,
                               ReorderAction reorderAction, SelectAction selectAction,
                               platform::Environment *environment, double spacing, QObject *parent)
    : QObject(parent)
    , m_favorites(favorites)
    , m_scrollDisabled(std::move(scrollDisabled))
    , m_reorderAction(std::move(reorderAction))
    , m_selectAction(std::move(selectAction))
    , m_environment(environment)
    , m_spacing(spacing)
    , m_dragGesture(new platform::SimultaneousDrag(
          minimumDragDistanceValue,
          [this](QSizeF translation) { handleDragChange(translation.width(), translation.height()); },
          [this](bool active, QSizeF) { setIsGestureActive(active); }, this))
{
    // Each row holds QPointers to both the list and its favourite, so actions from a row that
    // outlives either of them do nothing.
    m_cells = std::make_unique<FavoriteRowCells<FavoriteCellView>>(favorites, this, [this](Favorite *favorite) {
        QPointer<Favorite> record(favorite);
        QPointer<FavoriteList18> self(this);
        auto *cell = new FavoriteCellView(
            favorite->title(), favorite->url(),
            [self, record] {
                if (self && record && self->m_selectAction)
                    self->m_selectAction(record);
            },
            [self, record](double top, double height) {
                if (self && record)
                    self->beginDrag(record, top, height);
            },
            m_environment, this);
        cell->setMoveAction([self, record](int places) {
            if (self && record)
                self->moveBy(record, places);
        });
        return cell;
    });
    // Every change of the lifted favourite, including clearing it, updates the scroll lock.
    connect(this, &FavoriteList18::draggingItemChanged, this, &FavoriteList18::updateScrollLock);
}

FavoriteList18::~FavoriteList18() = default;

FavoriteCellView *FavoriteList18::cellFor(QObject *favorite)
{
    return m_cells->cellFor(favorite);
}

QList<FavoriteCellView *> FavoriteList18::cells()
{
    return m_cells->cells();
}

QList<Favorite *> FavoriteList18::currentFavorites() const
{
    // With the query gone the list is empty, so every index lookup below fails and nothing moves.
    return m_favorites ? m_favorites->resultsAs<Favorite>() : QList<Favorite *>();
}

void FavoriteList18::beginDrag(Favorite *favorite, double position, double height)
{
    // Stored before setDraggingItem so the draggingItemChanged it emits already carries the new
    // top edge and height.
    m_cellPositionYOnList = position;
    m_cellHeight = height;
    setDraggingItem(favorite);
}

void FavoriteList18::moveBy(Favorite *favorite, int places)
{
    // Not while a drag holds a row: its moves go by the lifted row's place.
    if (m_draggingItem || !m_reorderAction)
        return;
    const QList<Favorite *> favorites = currentFavorites();
    const qsizetype from = favorites.indexOf(favorite);
    // E.g. the third of five favourites moved up gives from 2 and to 1; the first moved up gives
    // to -1 and nothing happens.
    const qsizetype to = from + places;
    if (from < 0 || to < 0 || to >= favorites.size())
        return;
    m_reorderAction(int(from), int(to));
}

int FavoriteList18::targetIndex(double y) const
{
    const double h = m_cellHeight;
    // Adding half a height turns the top edge into the centre; e.g. height 60, spacing 18 and y 50
    // give (30 + 50) / 78 ≈ 1.03, so slot 1, while y 40 gives ≈ 0.90, slot 0.
    const double v = (h * 0.5 + y) / (h + m_spacing);
    const auto i = static_cast<qint64>(v); // toward zero
    const qint64 last = qint64(currentFavorites().size()) - 1;
    // Clamped to the list; with an empty list last is -1 and the result is still 0, which the size
    // check in handleDragChange covers.
    return int(std::max<qint64>(0, std::min(last, i)));
}

void FavoriteList18::handleDragChange(double translationWidth, double translationHeight)
{
    // The copy follows the whole translation even with no row lifted; only the vertical part,
    // added to the lifted row's start, picks the slot.
    setDragDifference(QSizeF(translationWidth, translationHeight));
    const int target = targetIndex(translationHeight + m_cellPositionYOnList);
    if (!m_draggingItem)
        return;
    const QList<Favorite *> favorites = currentFavorites();
    // Nothing to do while the lifted favourite already sits in the slot under its centre.
    if (target < favorites.size() && favorites[target] == m_draggingItem)
        return;
    const qsizetype from = favorites.indexOf(m_draggingItem.data());
    // A lifted favourite no longer in the results is left where it is.
    if (from < 0)
        return;
    if (m_reorderAction)
        m_reorderAction(int(from), target);
}

void FavoriteList18::setIsGestureActive(bool active)
{
    if (!platform::assignProperty(m_isGestureActive, active, this, &FavoriteList18::isGestureActiveChanged))
        return;
    // Runs on any change of the gesture's activity; dropDraggedRow itself ignores the gesture's
    // start and the case where no row is lifted.
    dropDraggedRow();
}

void FavoriteList18::dropDraggedRow()
{
    if (m_isGestureActive || !m_draggingItem)
        return;
    const qsizetype found = currentFavorites().indexOf(m_draggingItem.data());
    // A lifted favourite missing from the list glides to the first slot.
    const double p = found < 0 ? 0 : double(found);
    setRunningMoveAnimation(true);
    // The offset from the copy's starting place to its slot's top; e.g. started at 156, now in
    // slot 1 with height 60 and spacing 18, gives 78 − 156 = −78.
    setDragDifference(QSizeF(0, p * (m_cellHeight + m_spacing) - m_cellPositionYOnList));
    QPointer<FavoriteList18> self(this);
    // After the glide's duration the flag, offset and lift are cleared in that order; a list
    // destroyed meanwhile is skipped.
    platform::MainQueue::asyncAfter(defaultAnimationDurationValue, [self] {
        if (!self)
            return;
        // The glide is over: nothing of the reset may animate.
        self->setRunningMoveAnimation(false);
        self->setDragDifference(QSizeF(0, 0));
        self->setDraggingItem(nullptr);
    });
}

void FavoriteList18::updateScrollLock()
{
    // Scrolling stays locked for as long as a favourite is lifted, including during the drop
    // glide.
    m_scrollDisabled.set(m_draggingItem != nullptr);
}

void FavoriteList18::setDragDifference(QSizeF difference)
{
    platform::assignProperty(m_dragDifference, difference, this, &FavoriteList18::dragDifferenceChanged);
}

void FavoriteList18::setDraggingItem(Favorite *favorite)
{
    // Lifting the same favourite again keeps the existing copy.
    if (m_draggingItem == favorite)
        return;
    m_draggingItem = favorite;
    FavoriteCellView *previous = m_floatingCell;
    // Each lift gets a fresh copy without tap or drag actions, so the copy can neither select nor
    // start a drag itself.
    m_floatingCell = favorite
                         ? new FavoriteCellView(favorite->title(), favorite->url(), {}, {}, m_environment, this)
                         : nullptr;
    emit draggingItemChanged();
    // Only now, so that the view drawing the old copy lets go of it before it goes.
    if (previous)
        previous->deleteLater();
}

void FavoriteList18::setRunningMoveAnimation(bool running)
{
    platform::assignProperty(m_runningMoveAnimation, running, this, &FavoriteList18::runningMoveAnimationChanged);
}

} // namespace screens

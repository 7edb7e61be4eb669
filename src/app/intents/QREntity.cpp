/*
 * Builds the shortcut entities for favourites. Each query reads every favourite afresh through a
 * new context on the shared store, sorted by orderIndex from highest to lowest, and converts them
 * with entityFromFavorite before filtering, listing or picking the first. shortenedText cuts by
 * grapheme, so no user-perceived character is split. A failed fetch yields no entities, not a
 * partial list.
 */
#include "QREntity.h"

#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"
#include "records/DataModel.h"

#include <QTextBoundaryFinder>

namespace app {

using records::DataModel;
using records::Favorite;
namespace {

// Limits in graphemes: an untitled favourite's URL becomes its title, cut at 20; a titled one's
// URL becomes its subtitle, cut at 25.
constexpr int titleLimit = 20;
constexpr int subTitleLimit = 25;

std::vector<QREntity> favoriteEntities()
{
    std::vector<QREntity> entities;
    // runOrPrint reports whether the block ran without a store error; on failure, entities already
    // pushed are dropped at the return.
    const bool fetched = platform::store::runOrPrint([&] {
        platform::store::ModelContext context(DataModel::shared().modelContainer());
        const auto favorites = context.fetch<Favorite>({{QStringLiteral("orderIndex"), platform::store::SortOrder::reverse}});
        entities.reserve(size_t(favorites.size()));
        for (const Favorite *favorite : favorites)
            entities.push_back(entityFromFavorite(*favorite));
    });
    return fetched ? entities : std::vector<QREntity>();
}

} // namespace

platform::TypeDisplayRepresentation QREntity::typeDisplayRepresentation()
{
    return {QStringLiteral("Favorite QR Code")};
}

platform::DisplayRepresentation QREntity::displayRepresentation() const
{
    return {title, subTitle};
}

QString shortenedText(const QString &text, int limit)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    // Walks at most limit grapheme boundaries, and running out of them first means the text fits.
    // With limit 3 and "abcd", end stops at 3, short of 4, giving "abc..."; with "abc", end
    // reaches 3, the size, and the text comes back whole.
    while (count < limit) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++count;
    }
    if (end >= text.size())
        return text;
    return text.left(end) + QStringLiteral("...");
}

QREntity entityFromFavorite(const Favorite &favorite)
{
    const std::optional<QString> title = favorite.title();
    const QString url = favorite.url();
    if (title)
        return {favorite.uuid(), *title, shortenedText(url, subTitleLimit)};
    return {favorite.uuid(), shortenedText(url, titleLimit), std::nullopt};
}

std::vector<QREntity> QREntity::QREntityQuery::entities(const QStringList &identifiers) const
{
    std::vector<QREntity> result;
    // The range-for keeps the temporary vector alive through the loop, so its entries can be moved
    // out.
    for (QREntity &entity : favoriteEntities()) {
        if (identifiers.contains(entity.id))
            result.push_back(std::move(entity));
    }
    return result;
}

std::vector<QREntity> QREntity::QREntityQuery::suggestedEntities() const
{
    return favoriteEntities();
}

std::optional<QREntity> QREntity::QREntityQuery::defaultResult() const
{
    auto entities = favoriteEntities();
    if (entities.empty())
        return std::nullopt;
    // The first entity is the favourite with the highest orderIndex.
    return std::move(entities.front());
}

} // namespace app

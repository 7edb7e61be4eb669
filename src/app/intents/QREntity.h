#pragma once

#include "platform/intents/AppEntity.h"
#include "records/Records.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace app {

// A favourite as the shortcuts runtime offers it: what a user picks as the target of ShowFavoriteIntent.
struct QREntity {
    QString id; // the favourite's uuid
    QString title;
    std::optional<QString> subTitle;

    static platform::TypeDisplayRepresentation typeDisplayRepresentation();
    platform::DisplayRepresentation displayRepresentation() const;

    // Reads the favourites afresh at every question, in the order of the main screen's list.
    struct QREntityQuery {
        std::vector<QREntity> entities(const QStringList &identifiers) const;
        std::vector<QREntity> suggestedEntities() const;
        std::optional<QREntity> defaultResult() const;
        std::vector<QREntity> results() const { return suggestedEntities(); }
    };
    using DefaultQuery = QREntityQuery;

    bool operator==(const QREntity &) const = default;
};

// Titled favourites show their title over their shortened text; untitled ones their shortened text alone.
QREntity entityFromFavorite(const records::Favorite &favorite);

// The text cut to `limit` user-perceived characters and "...", when it has more.
QString shortenedText(const QString &text, int limit);

} // namespace app

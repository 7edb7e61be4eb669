/*
 * Registers the favourites section's types with QML under one module URI at version 1. The detail
 * and row registrations are called every time, while this file's own four types register only once
 * per process through call_once.
 */
#include "FavoriteTypes.h"

#include "FavoriteCellView.h"
#include "FavoriteList17.h"
#include "FavoriteList18.h"
#include "FavoriteListView.h"

#include "screens/detail/DetailTypes.h"
#include "screens/rows/RowTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace screens {

void registerFavoriteTypes()
{
    registerDetailTypes();
    registerRowTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Favorites";
        qmlRegisterAnonymousType<FavoriteCellView>(uri, 1);
        qmlRegisterAnonymousType<FavoriteList17>(uri, 1);
        qmlRegisterAnonymousType<FavoriteList18>(uri, 1);
        qmlRegisterAnonymousType<FavoriteListView>(uri, 1);
    });
}

} // namespace screens

/*
 * Registers the history list and its query type with QML under one module URI, once per process;
 * the row types are registered first on every call.
 */
#include "HistoryTypes.h"

#include "HistoryListView.h"

#include "platform/store/Query.h"
#include "screens/rows/RowTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace screens {

void registerHistoryTypes()
{
    registerRowTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.History";
        qmlRegisterAnonymousType<HistoryListView>(uri, 1);
        qmlRegisterAnonymousType<platform::store::Query>(uri, 1);
    });
}

} // namespace screens

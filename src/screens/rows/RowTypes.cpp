/*
 * Registers the two row view classes with QML as anonymous types under one URI, at most once per
 * process through call_once, after registering the detail screen's types on every call.
 */
#include "RowTypes.h"

#include "CodeRowView.h"
#include "HistoryCellView.h"

#include "screens/detail/DetailTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace screens {

void registerRowTypes()
{
    registerDetailTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Rows";
        qmlRegisterAnonymousType<CodeRowView>(uri, 1);
        qmlRegisterAnonymousType<HistoryCellView>(uri, 1);
    });
}

} // namespace screens

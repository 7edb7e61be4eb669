#pragma once

#include <QList>
#include <QQmlListProperty>

namespace platform {

// A list of the owner's objects as QML reads it, typed so that QML knows what its entries are; QML cannot change it.
// The list must live as long as the owner.
template <typename T>
QQmlListProperty<T> readOnlyListProperty(const QObject *owner, const QList<T *> &items)
{
    using Items = const QList<T *>;
    return QQmlListProperty<T>(
        const_cast<QObject *>(owner), const_cast<QList<T *> *>(&items),
        [](QQmlListProperty<T> *list) { return static_cast<Items *>(list->data)->size(); },
        [](QQmlListProperty<T> *list, qsizetype index) { return static_cast<Items *>(list->data)->at(index); });
}

} // namespace platform

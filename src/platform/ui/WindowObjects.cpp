/*
 * Gathers each object of a window once, in order of first meeting: the window's QObject
 * descendants, then a depth-first walk of the item tree from the content item. The shared seen set
 * keeps the first place of an object and drops every later meeting.
 */
#include "WindowObjects.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace platform {

namespace {
void collect(QQuickItem *item, QList<QObject *> &objects, QSet<QObject *> &seen)
{
    const auto add = [&](QObject *object) {
        if (!seen.contains(object)) {
            seen.insert(object);
            objects.append(object);
        }
    };
    add(item);
    for (QObject *held : item->findChildren<QObject *>())
        add(held);
    // Walks child items as well as QObject children, so the recursion goes as deep as the item
    // tree.
    for (QQuickItem *child : item->childItems())
        collect(child, objects, seen);
}
} // namespace

QList<QObject *> windowObjects(QQuickWindow *window)
{
    if (!window)
        return {};
    QList<QObject *> objects = window->findChildren<QObject *>();
    QSet<QObject *> seen(objects.begin(), objects.end());
    collect(window->contentItem(), objects, seen);
    return objects;
}

} // namespace platform

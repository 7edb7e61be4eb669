#pragma once

#include <QList>

class QObject;
class QQuickWindow;

namespace platform {

// Every object the window's QML made, each once: the window's own, and the item tree with the objects each item holds.
// An item a repeater made belongs to the window by its place in the item tree only (it has no QObject parent).
QList<QObject *> windowObjects(QQuickWindow *window);

} // namespace platform

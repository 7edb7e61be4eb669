#include "PresentedContent.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace platform {

void dismissPresentedContent(QQuickWindow *window)
{
    if (!window)
        return;
    QList<QObject *> candidates = window->findChildren<QObject *>();
    candidates += window->contentItem()->findChildren<QObject *>();
    const QSet<QObject *> objects(candidates.begin(), candidates.end());
    // Dialogs first, rejected so that their owners hear of it; then the popups (sheets, alerts) still open.
    for (QObject *object : objects) {
        if (object->inherits("QQuickAbstractDialog") && object->property("visible").toBool())
            QMetaObject::invokeMethod(object, "reject");
    }
    for (QObject *object : objects) {
        if (object->inherits("QQuickPopup") && object->property("visible").toBool())
            QMetaObject::invokeMethod(object, "close");
    }
}

} // namespace platform

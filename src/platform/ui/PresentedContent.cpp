#include "PresentedContent.h"

#include "WindowFileDialog.h"
#include "WindowObjects.h"

#include <QPointer>
#include <QQuickWindow>

namespace platform {

void dismissPresentedContent(QQuickWindow *window)
{
    if (!window)
        return;
    // Closing one thing may destroy others (a sheet's content goes with it): each is checked when its turn comes.
    QList<QPointer<QObject>> objects;
    for (QObject *object : windowObjects(window))
        objects.append(object);
    // Dialogs first, rejected so that their owners hear of it; then the popups (sheets, alerts) still open.
    for (const QPointer<QObject> &object : objects) {
        if (auto *dialog = qobject_cast<WindowFileDialog *>(object); dialog && dialog->isOpen())
            dialog->reject();
        else if (object && object->inherits("QQuickAbstractDialog") && object->property("visible").toBool())
            QMetaObject::invokeMethod(object, "reject");
    }
    for (const QPointer<QObject> &object : objects) {
        if (object && object->inherits("QQuickPopup") && object->property("visible").toBool())
            QMetaObject::invokeMethod(object, "close");
    }
}

} // namespace platform

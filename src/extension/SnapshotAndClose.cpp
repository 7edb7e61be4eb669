/*
 * Writes a picture of the window to the requested file once the loader's detail sheet or
 * no-content alert has opened, then dismisses that popup. watch() connects to the loader's two
 * change signals, and each one posts a later look-up of the popup by object name on the main
 * queue. followPopup() shoots at once when the popup is already open and otherwise waits for its
 * opened() signal. shoot() acts at most once per object, guarded by m_done.
 */
#include "SnapshotAndClose.h"

#include "ActionLoader.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/MainQueue.h"
#include "platform/ui/WindowObjects.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace extension {

namespace {
QObject *findNamed(QQuickWindow *window, const QString &objectName)
{
    // The first object with the name wins, so a second popup with the same name is never found.
    for (QObject *object : platform::windowObjects(window)) {
        if (object->objectName() == objectName)
            return object;
    }
    return nullptr;
}
} // namespace

QString SnapshotAndClose::requestedFile()
{
    return qEnvironmentVariable("VELLUMO_SENDLET_SNAPSHOT");
}

SnapshotAndClose::SnapshotAndClose(QString file, QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_window(window)
{
}

void SnapshotAndClose::watch(ActionLoader *loader)
{
    m_loader = loader;
    // The popups exist once the views are made, which happens as the properties change.
    connect(loader, &ActionLoader::contentViewChanged, this, [this] {
        // The QPointer guard skips the look-up when this object was deleted before the queued call
        // runs.
        platform::MainQueue::async([self = QPointer(this)] {
            if (self)
                self->followPopup(QStringLiteral("detailSheet"));
        });
    });
    connect(loader, &ActionLoader::isPresentedNoContentAlertChanged, this, [this] {
        platform::MainQueue::async([self = QPointer(this)] {
            if (self)
                self->followPopup(QStringLiteral("noContentAlert"));
        });
    });
}

void SnapshotAndClose::followPopup(const QString &objectName)
{
    if (!m_window)
        return;
    QObject *popup = findNamed(m_window, objectName);
    if (!popup) {
        platform::print(QStringLiteral("No %1 to take a snapshot of").arg(objectName));
        return;
    }
    if (popup->property("opened").toBool()) {
        shoot(popup);
        return;
    }
    // m_popup is a QPointer, so popupOpened() does nothing when the popup is destroyed before it
    // opens. The string-based connect finds the popup's opened() signal at run time.
    m_popup = popup;
    connect(popup, SIGNAL(opened()), this, SLOT(popupOpened()));
}

void SnapshotAndClose::popupOpened()
{
    if (m_popup)
        shoot(m_popup);
}

void SnapshotAndClose::shoot(QObject *popup)
{
    if (m_done || !m_window)
        return;
    // This is set before the grab, even if the save then fails, so a later popup (the alert after
    // the sheet) is not shot as well.
    m_done = true;
    const QImage image = m_window->grabWindow();
    // A failed grab or save is only printed; the popup is still dismissed, so the run can end.
    if (image.isNull() || !image.save(m_file))
        platform::print(QStringLiteral("Could not write the snapshot %1").arg(m_file));
    // The alert is dismissed by choosing its option 0; the sheet is simply closed.
    if (popup->objectName() == QLatin1String("noContentAlert"))
        QMetaObject::invokeMethod(popup, "choose", Q_ARG(QVariant, 0));
    else
        QMetaObject::invokeMethod(popup, "close");
}

} // namespace extension

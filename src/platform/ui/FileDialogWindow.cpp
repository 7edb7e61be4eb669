/*
 * Hosts a QtQuick file dialog in its own window-modal window. setDialog makes this window the
 * dialog's parentWindow and links the dialog's visible and currentFolder notify signals to private
 * slots, found by name. When the dialog becomes visible and more than the content item is shown,
 * the window sizes itself, shows, and focuses the first enabled, writable text input with the
 * name's stem selected. m_nameField and m_name then track that field, so a folder change can
 * restore the name, Return can accept, and closing the window can reject.
 */
#include "FileDialogWindow.h"

#include <QKeyEvent>
#include <QMetaProperty>
#include <QQuickItem>
#include <QScreen>

namespace platform {
namespace {

// Room for Qt's own dialog: its list, and beneath it the name, the filter and the buttons side by side.
constexpr QSize roomyDialog(720, 540);

// Breadth-first walk from root that collects visible items, root first; an invisible item's whole
// subtree is skipped, and a null root gives an empty list.
QList<QQuickItem *> shownItems(QQuickItem *root)
{
    QList<QQuickItem *> shown;
    QList<QQuickItem *> items{root};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (!item || !item->isVisible())
            continue;
        shown << item;
        items.append(item->childItems());
    }
    return shown;
}

} // namespace

// Window-modal, so the transient parent takes no input while this is open; the roomy size is cut
// down to the screen only when the dialog is shown.
FileDialogWindow::FileDialogWindow(QWindow *parent)
    : QQuickWindow(parent)
{
    setModality(Qt::WindowModal);
    resize(roomyDialog);
}

// Index of the last dot, or the whole length when there is no dot or it is at 0: "a.tar.gz" gives
// 5, ".bashrc" gives 7, "notes" gives 5.
qsizetype FileDialogWindow::stemLength(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : fileName.size();
}

// Setting the same dialog again does nothing and emits nothing; otherwise the links to the
// previous dialog are dropped, so its signals no longer reach these slots.
void FileDialogWindow::setDialog(QObject *dialog)
{
    if (m_dialog == dialog)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_dialogConnections))
        disconnect(connection);
    m_dialogConnections.clear();
    m_dialog = dialog;
    if (dialog) {
        dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow *>(this)));
        // Looked up through the meta-object so any dialog with these properties works; a property
        // without a notify signal, or an unknown handler, is left unlinked.
        const auto follow = [this, dialog](const char *property, const char *handler) {
            const QMetaProperty notifying =
                dialog->metaObject()->property(dialog->metaObject()->indexOfProperty(property));
            const int method = metaObject()->indexOfMethod(handler);
            if (notifying.hasNotifySignal() && method >= 0)
                m_dialogConnections << connect(dialog, notifying.notifySignal(), this, metaObject()->method(method));
        };
        follow("visible", "dialogVisibilityChanged()");
        follow("currentFolder", "folderChanged()");
    }
    emit dialogChanged();
}

// The previous field and its remembered name are dropped first, so each showing starts from the
// field present then.
void FileDialogWindow::dialogVisibilityChanged()
{
    if (m_nameField)
        disconnect(m_nameField, nullptr, this, nullptr);
    m_nameField = nullptr;
    m_name.clear();
    // Hidden or gone dialog: hide this window and hand activation back to the window beneath, but
    // only if this one was showing.
    if (!m_dialog || !m_dialog->property("visible").toBool()) {
        if (isVisible()) {
            hide();
            if (QWindow *beneath = transientParent())
                beneath->requestActivate();
        }
        return;
    }
    // With nothing but the content item shown, nothing is drawn here, so the window stays hidden.
    if (!drawsDialog())
        return;
    // Fits the roomy size into the available area of the parent's screen, or else this window's
    // screen: on a 1280×500 area, 720×540 becomes 720×500.
    if (const QScreen *shownOn = transientParent() ? transientParent()->screen() : screen())
        resize(roomyDialog.boundedTo(shownOn->availableGeometry().size()));
    setTitle(m_dialog->property("title").toString());
    show();
    requestActivate();
    focusNameField();
    // The field's current text, the dialog's suggestion, is remembered; edits are followed through
    // a string-based connection because the field's type is only known at run time.
    if ((m_nameField = nameField())) {
        m_name = m_nameField->property("text").toString();
        connect(m_nameField, SIGNAL(textEdited()), this, SLOT(nameEdited()));
    }
}

void FileDialogWindow::folderChanged()
{
    // Qt's own dialog empties the name as it shows the new folder's entries, after this signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Restores only when a name is remembered and the dialog has emptied the field; text
            // put back by anyone else stays.
            if (!m_nameField || !m_nameField->isVisible() || m_name.isEmpty() ||
                !m_nameField->property("text").toString().isEmpty())
                return;
            // Then it saves nothing until the field is left: the name is handed over as the field would.
            m_nameField->setProperty("text", m_name);
            // Emitted by name on the field so that the dialog's own handler picks the name up.
            QMetaObject::invokeMethod(m_nameField, "editingFinished");
        },
        Qt::QueuedConnection);
}

void FileDialogWindow::nameEdited()
{
    // Empty text is never remembered, so the dialog clearing the field keeps the last real name.
    const QString name = m_nameField ? m_nameField->property("text").toString() : QString();
    if (!name.isEmpty())
        m_name = name;
}

bool FileDialogWindow::drawsDialog() const
{
    const QList<QQuickItem *> shown = shownItems(contentItem());
    // More than one shown item means the dialog's controls are drawn inside this window.
    return shown.size() > 1;
}

// First visible, enabled, writable text input in breadth-first order; null where none is shown.
QQuickItem *FileDialogWindow::nameField() const
{
    for (QQuickItem *item : shownItems(contentItem())) {
        if (item->inherits("QQuickTextInput") && item->isEnabled() && !item->property("readOnly").toBool())
            return item;
    }
    return nullptr;
}

void FileDialogWindow::focusNameField()
{
    QQuickItem *field = nameField();
    if (!field)
        return;
    field->forceActiveFocus(Qt::OtherFocusReason);
    // Selects from 0 to the stem, so typing replaces "report" in "report.csv" and keeps the
    // suffix.
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0),
                              Q_ARG(int, int(stemLength(field->property("text").toString()))));
}

void FileDialogWindow::keyPressEvent(QKeyEvent *event)
{
    QQuickItem *field = nameField();
    // Focus is sampled before the key reaches the window's items.
    const bool inNameField = field && field->hasActiveFocus();
    QQuickWindow::keyPressEvent(event);
    if (!inNameField || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return;
    // Return in the name field saves, as the dialog's Save button does; the field has taken the name by now.
    if (m_dialog && m_dialog->property("visible").toBool() && !field->property("text").toString().isEmpty()) {
        // An empty name or a hidden dialog leaves the key as the base handling left it.
        event->accept();
        QMetaObject::invokeMethod(m_dialog, "accept");
    }
}

bool FileDialogWindow::event(QEvent *event)
{
    // Closed by the desktop's close button: the dialog is cancelled, as with its Cancel button.
    if (event->type() == QEvent::Close && m_dialog && m_dialog->property("visible").toBool())
        QMetaObject::invokeMethod(m_dialog, "reject");
    // The close still goes on to the base class.
    return QQuickWindow::event(event);
}

} // namespace platform

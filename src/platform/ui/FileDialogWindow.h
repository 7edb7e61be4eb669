#pragma once

#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// A window of its own for a file dialog of QtQuick.Dialogs, over the window it belongs to (its transient parent).
// Where the desktop offers no dialog of its own, Qt draws one inside the dialog's parent window, and a phone-sized
// window squeezes its name field, its filter and its file details out of sight: here it has room, at any size of the
// main window. A dialog of the desktop's own leaves this window hidden.
// As in a desktop's save dialog, the name field has the keyboard with the name's stem selected, Return saves, and the
// name stays when the user goes into another folder. When the dialog closes, the keyboard goes back to the window
// beneath.
class FileDialogWindow : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT
    // The FileDialog or FolderDialog; this window becomes its parent window.
    Q_PROPERTY(QObject *dialog READ dialog WRITE setDialog NOTIFY dialogChanged)

public:
    explicit FileDialogWindow(QWindow *parent = nullptr);

    QObject *dialog() const { return m_dialog; }
    void setDialog(QObject *dialog);

    // The name without its last suffix ("exported_data" of "exported_data.csv"); a leading dot starts no suffix.
    static qsizetype stemLength(const QString &fileName);

signals:
    void dialogChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private slots:
    void dialogVisibilityChanged();
    void folderChanged();
    void nameEdited();

private:
    // Qt's own dialog, drawn in this window; none for a dialog of the desktop's.
    bool drawsDialog() const;
    // The name field of a save dialog, where the dialog shows one.
    QQuickItem *nameField() const;
    void focusNameField();

    QPointer<QObject> m_dialog;
    QList<QMetaObject::Connection> m_dialogConnections;
    QPointer<QQuickItem> m_nameField;
    // The file name last given: the suggestion, or what the user typed.
    QString m_name;

};

} // namespace platform

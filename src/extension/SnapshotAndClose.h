#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;

namespace extension {

class ActionLoader;

// For checks from outside the process (tests, screenshots of the real program), asked for with
// $VELLUMO_SENDLET_SNAPSHOT: once the sheet has opened or the alert shows, the window is written to that PNG file and
// the user's way out is taken (the sheet is closed, or "OK" chosen).
class SnapshotAndClose : public QObject {
    Q_OBJECT
public:
    // The file asked for; empty when none.
    static QString requestedFile();

    SnapshotAndClose(QString file, QQuickWindow *window, QObject *parent = nullptr);

    // Follows the loader's presentation.
    void watch(ActionLoader *loader);

private slots:
    void popupOpened();

private:
    void followPopup(const QString &objectName);
    void shoot(QObject *popup);

    QString m_file;
    QPointer<QQuickWindow> m_window;
    QPointer<ActionLoader> m_loader;
    QPointer<QObject> m_popup;
    bool m_done = false;
};

} // namespace extension

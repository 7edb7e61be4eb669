#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class QFileDialog;
class QWidget;
class QWindow;

namespace platform {

// A file dialog of the window this item is in: the desktop's own where its platform theme offers one, else Qt's
// widget dialog, either way transient for the window, centred on it, window-modal and titled. It opens without
// waiting for the answer: the window keeps running while it is open. The widget dialog asks before replacing a file,
// goes into a folder whose path is typed with Return, keeps the typed name across folders, and starts with the
// suggested name's stem selected.
class WindowFileDialog : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    enum Mode { OpenFile, SaveFile };
    Q_ENUM(Mode)

    explicit WindowFileDialog(QQuickItem *parent = nullptr);
    ~WindowFileDialog() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    bool isOpen() const;

    // Opens the dialog at `place`: the folder to pick from, or, to save, the suggested file in its folder. While it
    // is open, it is only brought forward.
    Q_INVOKABLE void open(const QUrl &place);
    // Closes it as its Cancel does.
    Q_INVOKABLE void reject();

    // The name without its last suffix ("exported_data" of "exported_data.csv"); a leading dot starts no suffix.
    static qsizetype stemLength(const QString &fileName);

signals:
    void titleChanged();
    void modeChanged();
    void nameFiltersChanged();
    void isOpenChanged();
    void accepted(const QUrl &file);
    void rejected();

private:
    void finish(int result);
    // Over the middle of the window, on the screen.
    static void centre(QWidget *dialog, const QWindow *over);

    QString m_title;
    Mode m_mode = OpenFile;
    QStringList m_nameFilters;
    QPointer<QFileDialog> m_dialog;
};

} // namespace platform

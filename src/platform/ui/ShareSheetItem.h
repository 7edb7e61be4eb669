#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// What the share sheet shows and does: one item, and the sheet's actions on it. A share link and the activity
// controller each share their item their own way; the one sheet draws both.
class ShareSheetItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString item READ item NOTIFY itemChanged)
    // The item's first part, all the sheet's line lays out: a whole long text would take seconds.
    Q_PROPERTY(QString shownItem READ shownItem NOTIFY itemChanged)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY itemChanged)
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QUrl suggestedFileURL READ suggestedFileURL NOTIFY itemChanged)
    // The save dialog's filters: the suggested name's kind of file, then any file.
    Q_PROPERTY(QStringList saveNameFilters READ saveNameFilters NOTIFY itemChanged)
    // Why the last action failed, shown in the sheet; empty when none did. Each presentation starts without one.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)

public:
    // More than the sheet's three lines show in the widest window.
    static constexpr qsizetype shownItemLength = 500;

    explicit ShareSheetItem(QObject *parent = nullptr);

    virtual QString item() const = 0;
    QString shownItem() const;
    virtual bool canOpen() const = 0;
    virtual bool isPresented() const = 0;
    // Writing false is the user closing the sheet.
    virtual void setPresented(bool presented) = 0;
    virtual QUrl suggestedFileURL() const = 0;

    // Each closes the sheet when it succeeds; saveItem (to the file the save dialog gave, which has asked before
    // replacing one) is false when nothing was written.
    Q_INVOKABLE virtual void copyItem() = 0;
    Q_INVOKABLE virtual bool saveItem(const QString &fileOrFileURL) = 0;
    Q_INVOKABLE virtual void openItem() = 0;

    QString failure() const { return m_failure; }
    QStringList saveNameFilters() const;

signals:
    void itemChanged();
    void isPresentedChanged();
    void failureChanged();

protected:
    // The sheet stays, says why (a text of the program's table) and plays the error feedback.
    void reportFailure(const QString &key);

private:
    void setFailure(const QString &failure);

    QString m_failure;
};

} // namespace platform

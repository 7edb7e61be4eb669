#pragma once

#include <QObject>
#include <QString>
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
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY itemChanged)
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QUrl suggestedFileURL READ suggestedFileURL NOTIFY itemChanged)

public:
    using QObject::QObject;

    virtual QString item() const = 0;
    virtual bool canOpen() const = 0;
    virtual bool isPresented() const = 0;
    // Writing false is the user closing the sheet.
    virtual void setPresented(bool presented) = 0;
    virtual QUrl suggestedFileURL() const = 0;

    // Each closes the sheet when it succeeds; saveItem is false when nothing was written.
    Q_INVOKABLE virtual void copyItem() = 0;
    Q_INVOKABLE virtual bool saveItem(const QString &fileOrFileURL) = 0;
    Q_INVOKABLE virtual void openItem() = 0;

signals:
    void itemChanged();
    void isPresentedChanged();
};

} // namespace platform

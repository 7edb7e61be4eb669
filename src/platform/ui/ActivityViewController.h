#pragma once

#include "ViewController.h"

#include "platform/foundation/URL.h"

#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// The platform's activity sheet for one item (a file or a link): our share sheet, which copies it, saves it under a
// name the user picks, or opens it with the desktop's default application. It answers as the share sheet's link
// does, so the same sheet draws it; closing the sheet dismisses the controller.
class UIActivityViewController : public UIViewController {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString item READ item CONSTANT)
    Q_PROPERTY(bool canOpen READ canOpen CONSTANT)
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QUrl suggestedFileURL READ suggestedFileURL CONSTANT)

public:
    // The platform takes a list of items and extra activities; ours shares the first item and offers no others.
    explicit UIActivityViewController(const URL &activityItem, QObject *parent = nullptr);

    URL activityItem() const { return m_item; }
    // A file is shown by its path, a link as it is written.
    QString item() const;
    bool canOpen() const { return true; }
    bool isPresented() const { return presentingViewController() != nullptr; }
    // Writing false is the user closing the sheet.
    void setPresented(bool presented);
    QUrl suggestedFileURL() const;

    Q_INVOKABLE void copyItem();
    // Copies a file to the chosen place (a link is written as text); false when nothing was written.
    Q_INVOKABLE bool saveItem(const QString &fileOrFileURL);
    Q_INVOKABLE void openItem();

    QString qmlFile() const override { return QStringLiteral("UIActivityViewController.qml"); }

signals:
    void isPresentedChanged();

private:
    URL m_item;
};

} // namespace platform

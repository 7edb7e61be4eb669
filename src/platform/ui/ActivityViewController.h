#pragma once

#include "ShareSheetItem.h"
#include "ViewController.h"

#include "platform/foundation/URL.h"

#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace platform {

// The platform's activity sheet for one item (a file or a link): our share sheet, which copies it, saves it under a
// name the user picks, or opens it with the desktop's default application. It answers as the share sheet's link
// does, so the same sheet draws it; closing the sheet dismisses the controller.
class UIActivityViewController : public UIViewController {
    Q_OBJECT
    QML_NAMED_ELEMENT(UIActivityViewControllerObject)
    QML_UNCREATABLE("made by the C++ side only")
    // The item and the actions below, as the share sheet takes them.
    Q_PROPERTY(platform::ShareSheetItem *shareItem READ shareItem CONSTANT)

public:
    // The platform takes a list of items and extra activities; ours shares the first item and offers no others.
    explicit UIActivityViewController(const URL &activityItem, QObject *parent = nullptr);

    URL activityItem() const { return m_item; }
    // A file is shown by its name (where it lies is the program's own business), a link as it is written.
    QString item() const;
    bool canOpen() const { return true; }
    bool isPresented() const { return presentingViewController() != nullptr; }
    // Writing false is the user closing the sheet.
    void setPresented(bool presented);
    QUrl suggestedFileURL() const;

    void copyItem();
    // Copies a file to the chosen place (a link is written as text); false when nothing was written.
    bool saveItem(const QString &fileOrFileURL);
    // The sheet closes once the desktop took the item; `done` hears whether it did.
    void openItem(std::function<void(bool opened)> done = {});
    ShareSheetItem *shareItem() const { return m_shareItem; }

    QString qmlFile() const override { return QStringLiteral("UIActivityViewController.qml"); }

signals:
    void isPresentedChanged();

private:
    URL m_item;
    ShareSheetItem *m_shareItem;
};

} // namespace platform

#pragma once

#include "platform/ui/MailComposeViewController.h"

#include <QObject>
#include <QString>

namespace WendricCommon {

// The feedback mail: to the maker's mailbox, with the program's name in the subject and its version, build, system
// and device in the body, written in the desktop's mail program. The settings screen keeps one.
class MFMailComposeViewControllerWrapper : public QObject, public platform::MFMailComposeViewControllerDelegate {
    Q_OBJECT

public:
    explicit MFMailComposeViewControllerWrapper(QObject *parent = nullptr);

    // Nothing happens where the desktop has no mail program.
    void show();
    void mailComposeController(platform::MFMailComposeViewController *controller,
                               platform::MFMailComposeResult result,
                               const std::optional<platform::MFMailComposeError> &error) override;

    static QString subject();
    static QString body();
};

} // namespace WendricCommon

#pragma once

#include "ViewController.h"

#include "platform/foundation/URL.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class MFMailComposeViewController;

enum class MFMailComposeResult { Cancelled, Saved, Sent, Failed };

struct MFMailComposeError {
    QString localizedDescription;
};

// Told when the composer is done; it then closes the composer itself.
class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    virtual void mailComposeController(MFMailComposeViewController *controller, MFMailComposeResult result,
                                       const std::optional<MFMailComposeError> &error) = 0;
};

// The mail composer of this desktop: its mail program. Presented, the controller hands a mailto: link with the
// recipients, subject and body to the desktop and tells its delegate at once whether the desktop took it; the
// writing and sending happen in the mail program.
class MFMailComposeViewController : public UIViewController {
    Q_OBJECT

public:
    explicit MFMailComposeViewController(QObject *parent = nullptr);

    // Whether the desktop has a program for mailto: links.
    static bool canSendMail();

    // Held weakly, as the platform does: the owner is the QObject the delegate is.
    void setMailComposeDelegate(MFMailComposeViewControllerDelegate *delegate);
    void setSubject(const QString &subject) { m_subject = subject; }
    void setToRecipients(const QStringList &recipients) { m_recipients = recipients; }
    // A mailto: link carries plain text; an HTML body goes as its text.
    void setMessageBody(const QString &body, bool isHTML);

    // The link handed to the mail program: recipients, then subject and body, percent-encoded (RFC 6068).
    URL mailtoURL() const;

protected:
    void viewDidAppear() override;

private:
    MFMailComposeViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    QString m_subject;
    QStringList m_recipients;
    QString m_body;
    bool m_isHTML = false;
};

// Whether a desktop program is registered for a URL scheme, from the XDG application files: the mimeapps.list
// associations, the applications' mimeinfo.cache and the desktop entries themselves. Files are read with a bound.
bool desktopHasHandlerForScheme(const QString &scheme);

} // namespace platform

/*
 * When shown, opens its URL with the shared URL opener, which reports failures, and then dismisses
 * itself.
 */
#include "SafariViewController.h"

#include "platform/runtime/MainQueue.h"
#include "platform/services/OpenFailureNotice.h"
#include "platform/services/URLOpener.h"

#include <QPointer>

namespace platform {

SFSafariViewController::SFSafariViewController(const URL &url, QObject *parent)
    : UIViewController(parent)
    , m_url(url)
{
}

void SFSafariViewController::viewDidAppear()
{
    URLOpener::shared().open(m_url, OpenFailureNotice::reporting());
    // The dismissal waits for the main queue, and the QPointer skips it if the controller is
    // destroyed first.
    QPointer<SFSafariViewController> self(this);
    MainQueue::async([self] {
        if (self)
            self->dismiss(true);
    });
}

} // namespace platform

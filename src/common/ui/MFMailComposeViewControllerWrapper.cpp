/*
 * Builds, shows and closes the feedback mail. show fills a new composer with the static subject
 * and body and makes this object its delegate. The composer reports back through
 * mailComposeController, which closes it on a later main-queue turn.
 */
#include "MFMailComposeViewControllerWrapper.h"

#include "UIViewControllerWrapper.h"
#include "common/MakerInfo.h"
#include "common/ResourceBundle.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/MainQueue.h"

#include <QPointer>

namespace WendricCommon {

MFMailComposeViewControllerWrapper::MFMailComposeViewControllerWrapper(QObject *parent)
    : QObject(parent)
{
}

QString MFMailComposeViewControllerWrapper::subject()
{
    return displayName() + QStringLiteral(" Feedback");
}

QString MFMailComposeViewControllerWrapper::body()
{
    // The build sits in parentheses right after the version, then the system version and the
    // machine follow, joined by a comma with no space.
    return QStringLiteral("🥳 Ver. ") + appVersion() + QLatin1Char('(') + appBuild() + QStringLiteral(") ") +
           platform::UIDevice::systemVersion() + QLatin1Char(',') + platform::UIDevice::machine();
}

void MFMailComposeViewControllerWrapper::show()
{
    if (!platform::MFMailComposeViewController::canSendMail())
        return;
    auto *composer = new platform::MFMailComposeViewController;
    composer->setMailComposeDelegate(this);
    composer->setSubject(subject());
    composer->setToRecipients({makerFeedbackMailbox()});
    composer->setMessageBody(body(), true);
    UIViewControllerWrapper::present(composer);
}

void MFMailComposeViewControllerWrapper::mailComposeController(platform::MFMailComposeViewController *controller,
                                                               platform::MFMailComposeResult result,
                                                               const std::optional<platform::MFMailComposeError> &error)
{
    Q_UNUSED(result);
    Q_UNUSED(error);
    // Result and error are ignored, so every outcome closes the composer. The guard skips the
    // dismissal if the composer is gone before the queued block runs.
    QPointer<platform::MFMailComposeViewController> composer(controller);
    platform::MainQueue::async([composer] {
        if (composer)
            composer->dismiss(true);
    });
}

} // namespace WendricCommon

/*
 * Holds the state of one detail screen for QML: the constructor renders the QR image from the text
 * and prefills the title prompt, and each settable property goes through platform::assignProperty
 * with its own change signal. The text and its image are replaced only together by setURL, which
 * announces both with urlChanged. The answer to a save of the image arrives in saveCompleted,
 * which raises either the saved or the save-error toast and bumps the matching haptic counter.
 * requestLiveActivity hands the current id, title and text to a freshly made ActivityManager.
 */
#include "QRDetailViewObject.h"

#include "common/qr/QRToolkit.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"
#include "records/text/LinkKind.h"
#include "screens/activity/ActivityManager.h"

namespace screens {

using records::linkKind;
using records::serviceName;

namespace {

// What the title prompt starts with: the title when there is one (also an empty one), else the name of the
// service the link points to.
QString titlePrefill(const std::optional<QString> &title, const QString &url)
{
    // An empty title still counts here: the optional holds a value, so it wins over the service
    // name.
    if (title)
        return *title;
    // Falls back to the service name only when the text parses as a URL and linkKind recognises
    // it; otherwise the prompt starts empty.
    if (const auto parsed = platform::URL::fromString(url)) {
        if (const auto kind = linkKind(*parsed))
            return serviceName(*kind);
    }
    return QString();
}

} // namespace

QRDetailViewObject::QRDetailViewObject(QString id, std::optional<QString> title, QString url, QObject *parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_title(std::move(title))
    , m_url(std::move(url))
{
    // Reads m_url rather than the parameter, which has already been moved from by the initialiser
    // list.
    m_qrImage = makeQRImage(m_url);
    // Kept in its own field, so editing the prompt leaves m_title untouched.
    m_titleAlertInputText = titlePrefill(m_title, m_url);
}

QImage QRDetailViewObject::makeQRImage(const QString &text)
{
    // A failed generation becomes a null QImage, which hasQRImage then reports as false.
    return WendricCommon::QRToolkit::generateFrom(text, qrImageSize).value_or(QImage());
}

void QRDetailViewObject::setIsPresentedCopiedAlert(bool value)
{
    platform::assignProperty(m_isPresentedCopiedAlert, value, this, &QRDetailViewObject::isPresentedCopiedAlertChanged);
}

void QRDetailViewObject::setIsPresentedSavedResult(bool value)
{
    platform::assignProperty(m_isPresentedSavedResult, value, this, &QRDetailViewObject::isPresentedSavedResultChanged);
}

void QRDetailViewObject::setIsPresentedSaveErrorResult(bool value)
{
    platform::assignProperty(m_isPresentedSaveErrorResult, value, this,
                             &QRDetailViewObject::isPresentedSaveErrorResultChanged);
}

void QRDetailViewObject::setIsPresentedOpenURLErrorResult(bool value)
{
    platform::assignProperty(m_isPresentedOpenURLErrorResult, value, this,
                             &QRDetailViewObject::isPresentedOpenURLErrorResultChanged);
}

void QRDetailViewObject::setIsPresentedActivityAlert(bool value)
{
    platform::assignProperty(m_isPresentedActivityAlert, value, this,
                             &QRDetailViewObject::isPresentedActivityAlertChanged);
}

void QRDetailViewObject::setIsPresentedActivityErrorResult(bool value)
{
    platform::assignProperty(m_isPresentedActivityErrorResult, value, this,
                             &QRDetailViewObject::isPresentedActivityErrorResultChanged);
}

void QRDetailViewObject::setIsPresentedNotSavedResult(bool value)
{
    platform::assignProperty(m_isPresentedNotSavedResult, value, this,
                             &QRDetailViewObject::isPresentedNotSavedResultChanged);
}

void QRDetailViewObject::setIsPresentedOpenFailedResult(bool value)
{
    platform::assignProperty(m_isPresentedOpenFailedResult, value, this,
                             &QRDetailViewObject::isPresentedOpenFailedResultChanged);
}

void QRDetailViewObject::setSuccessTrigger(int value)
{
    platform::assignProperty(m_successTrigger, value, this, &QRDetailViewObject::successTriggerChanged);
}

void QRDetailViewObject::setErrorTrigger(int value)
{
    platform::assignProperty(m_errorTrigger, value, this, &QRDetailViewObject::errorTriggerChanged);
}

void QRDetailViewObject::setIsPresentedTitleAlert(bool value)
{
    platform::assignProperty(m_isPresentedTitleAlert, value, this, &QRDetailViewObject::isPresentedTitleAlertChanged);
}

void QRDetailViewObject::setTitleAlertInputText(const QString &value)
{
    platform::assignProperty(m_titleAlertInputText, value, this, &QRDetailViewObject::titleAlertInputTextChanged);
}

// Changes only m_title; titleText and hasTitle both follow titleChanged, while
// m_titleAlertInputText is not refreshed from it.
void QRDetailViewObject::setTitle(const std::optional<QString> &title)
{
    platform::assignProperty(m_title, title, this, &QRDetailViewObject::titleChanged);
}

void QRDetailViewObject::setURL(const QString &url, const QImage &qrImage)
{
    // Both fields are assigned directly and urlChanged is emitted even when nothing differs; that
    // one signal also stands for qrImage and hasQRImage.
    m_url = url;
    m_qrImage = qrImage;
    emit urlChanged();
}

void QRDetailViewObject::saveCompleted(const QImage &, const std::optional<platform::PhotoLibraryError> &error,
                                       void *)
{
    if (error) {
        // Logs the platform's description, or a message with the numeric code when that
        // description is empty.
        platform::print(error->localizedDescription.isEmpty()
                            ? QStringLiteral("The image could not be saved (error %1).").arg(error->code)
                            : error->localizedDescription);
        setIsPresentedSaveErrorResult(true);
        // The counter's value changes on every failure, so anything watching errorTrigger fires
        // once per failure even while the error toast flag is already true.
        setErrorTrigger(m_errorTrigger + 1);
        return;
    }
    setIsPresentedSavedResult(true);
    // Same pattern for success: the counter rises by one per completed save.
    setSuccessTrigger(m_successTrigger + 1);
}

void QRDetailViewObject::requestLiveActivity()
{
    // A temporary ActivityManager is made just for this call, and no result of it is kept.
    ActivityManager().startLiveActivity(m_id, m_title, m_url);
}

} // namespace screens

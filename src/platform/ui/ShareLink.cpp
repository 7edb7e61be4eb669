/*
 * Backs a share button: present() hands the link to the shared ShareService, and the sheet then
 * calls copyItem, saveItem or openItem, each of which closes it with setPresented(false) on
 * success. The item is parsed as an openable URL once per change, and that optional decides
 * between link handling and text handling throughout.
 */
#include "ShareLink.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/ChosenFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SharedService.h"

#include "Pasteboard.h"
#include "platform/foundation/URL.h"
#include "platform/services/URLOpener.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

namespace platform {

using SharedShareService = SharedService<ShareService, ShareSheetService>;


ShareService &ShareService::shared()
{
    return *SharedShareService::get();
}

std::shared_ptr<ShareService> ShareService::setShared(std::shared_ptr<ShareService> service)
{
    return SharedShareService::replace(std::move(service));
}

ShareLink::ShareLink(QString item, QObject *parent)
    : ShareSheetItem(parent)
    , m_item(std::move(item))
    , m_url(URL::openableFromString(m_item))
{
}

void ShareLink::setItem(const QString &item)
{
    // An unchanged item skips both the parse and the signal.
    if (m_item == item)
        return;
    m_item = item;
    m_url = URL::openableFromString(m_item);
    emit itemChanged();
}

bool ShareLink::canOpen() const
{
    return m_url.has_value();
}

void ShareLink::setPresented(bool presented)
{
    platform::assignProperty(m_presented, presented, this, &ShareLink::isPresentedChanged);
}

QString ShareLink::suggestedFileName() const
{
    // A link with host h suggests "h.txt"; plain text or a link without a host gets "Shared
    // Text.txt".
    if (m_url && m_url->hasHost())
        return m_url->host() + QStringLiteral(".txt");
    return QStringLiteral("Shared Text.txt");
}

QUrl ShareLink::suggestedFileURL() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + suggestedFileName());
}

void ShareLink::present()
{
    ShareService::shared().present(*this);
}

void ShareLink::copyItem()
{
    if (m_url)
        Pasteboard::general().setURL(*m_url);
    else
        Pasteboard::general().setString(m_item);
    setPresented(false);
}

bool ShareLink::saveItem(const QString &fileOrFileURL)
{
    const QUrl asURL(fileOrFileURL);
    QString error;
    // Takes either a plain path or a file: URL and writes the item as UTF-8. On failure the sheet
    // stays open.
    if (!writeChosenFile(asURL.isLocalFile() ? asURL.toLocalFile() : fileOrFileURL, m_item.toUtf8(), &error)) {
        print(error);
        reportFailure(QStringLiteral("Could not save the file"));
        return false;
    }
    setPresented(false);
    return true;
}

void ShareLink::openItem()
{
    if (!m_url)
        return;
    // The opener answers later, so the QPointer drops the answer if the link is gone. A refusal
    // keeps the sheet open and reports a failure.
    QPointer<ShareLink> self(this);
    URLOpener::shared().open(*m_url, [self](bool accepted) {
        if (!self)
            return;
        if (accepted)
            self->setPresented(false);
        else
            self->reportFailure(QStringLiteral("No application could open it"));
    });
}

} // namespace platform

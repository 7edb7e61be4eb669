/*
 * Decides whether the desktop has a mailto handler and hands a composed message to it as a mailto
 * URL. The check reads the desktop's association files: mimeapps.list in config and data folders,
 * then each data folder's mimeinfo.cache and .desktop entries, under size and count bounds,
 * stopping at the first match. The compose controller keeps recipients, subject and body, builds
 * the URL when it appears, and reports Sent or Failed to its delegate from URLOpener's answer.
 */
#include "MailComposeViewController.h"

#include "platform/services/URLOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Association and desktop files are small; a bigger one is not read.
constexpr qint64 maximumFileSize = 1024 * 1024;
// At most this many desktop entries are looked at per folder.
constexpr int maximumEntriesPerFolder = 4000;

QByteArray readBounded(const QString &path)
{
    QFile file(path);
    // A file over the bound, or one that cannot be opened, reads as empty, which no check matches.
    if (file.size() > maximumFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maximumFileSize);
}

// The keys that name MIME types in the given groups of an INI-like file, with their values.
bool listsType(const QByteArray &text, const QByteArray &type, const QList<QByteArray> &groups, bool valuesAreTypes)
{
    // Lines before any header belong to an empty group, which none of the callers' groups match.
    QByteArray group;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            group = line;
            continue;
        }
        if (!groups.contains(group))
            continue;
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // Desktop entries list types under MimeType, separated by semicolons; association files
        // use the type as the key with a non-empty value.
        if (valuesAreTypes) {
            if (key == "MimeType" && value.split(';').contains(type))
                return true;
        } else if (key == type && !value.isEmpty()) {
            return true;
        }
    }
    return false;
}

QStringList dataFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QStringList configFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
}

} // namespace

bool desktopHasHandlerForScheme(const QString &scheme)
{
    // For "mailto" this gives "x-scheme-handler/mailto".
    const QByteArray type = "x-scheme-handler/" + scheme.toLatin1();
    const QList<QByteArray> associationGroups{"[Default Applications]", "[Added Associations]"};
    QStringList lists;
    for (const QString &folder : configFolders())
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString &folder : dataFolders())
        lists << folder + QStringLiteral("/applications/mimeapps.list");
    // Config folders' lists come before data folders' lists; the first association found ends the
    // search.
    for (const QString &path : lists) {
        if (listsType(readBounded(path), type, associationGroups, false))
            return true;
    }
    for (const QString &folder : dataFolders()) {
        const QString applications = folder + QStringLiteral("/applications");
        if (listsType(readBounded(applications + QStringLiteral("/mimeinfo.cache")), type, {"[MIME Cache]"}, false))
            return true;
        const QFileInfoList entries =
            QDir(applications).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable);
        // Entries past the per-folder cap are never read, which bounds the time spent on a large
        // application folder.
        for (int i = 0; i < entries.size() && i < maximumEntriesPerFolder; ++i) {
            if (listsType(readBounded(entries[i].filePath()), type, {"[Desktop Entry]"}, true))
                return true;
        }
    }
    return false;
}

MFMailComposeViewController::MFMailComposeViewController(QObject *parent)
    : UIViewController(parent)
{
}

bool MFMailComposeViewController::canSendMail()
{
    return desktopHasHandlerForScheme(QStringLiteral("mailto"));
}

void MFMailComposeViewController::setMailComposeDelegate(MFMailComposeViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // A delegate that is not a QObject leaves m_delegateObject null, and then no result is
    // reported.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

void MFMailComposeViewController::setMessageBody(const QString &body, bool isHTML)
{
    m_body = body;
    m_isHTML = isHTML;
}

URL MFMailComposeViewController::mailtoURL() const
{
    QStringList to;
    for (const QString &recipient : m_recipients)
        to << QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@"));
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString text = QStringLiteral("mailto:") + to.join(QLatin1Char(',')) + QStringLiteral("?subject=") +
                         encoded(m_subject) + QStringLiteral("&body=") + encoded(m_body);
    return *URL::fromString(text);
}

void MFMailComposeViewController::viewDidAppear()
{
    // The callback checks this guard, so a controller deleted before the opener answers gets no
    // call.
    QPointer<MFMailComposeViewController> self(this);
    URLOpener::shared().open(mailtoURL(), [self](bool accepted) {
        if (!self || !self->m_delegate || !self->m_delegateObject)
            return;
        // Acceptance by the opener is reported as Sent, and refusal as Failed with an error.
        if (accepted)
            self->m_delegate->mailComposeController(self, MFMailComposeResult::Sent, std::nullopt);
        else
            self->m_delegate->mailComposeController(self, MFMailComposeResult::Failed,
                                                    MFMailComposeError{QStringLiteral("No mail program took the message.")});
    });
}

} // namespace platform

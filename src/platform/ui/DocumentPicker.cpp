/*
 * Takes the dialog's answer, turns it into platform URLs, passes them to the delegate and then
 * signals finished. With asCopy, each local item (a file or a whole folder tree) is first copied
 * into a fresh folder under the user's runtime folder, and the delegate gets the copies. Name
 * filters and folder picking are derived from the content types given at construction.
 */
#include "DocumentPicker.h"

#include "UniformTypes.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// Copies a file, or a folder with everything in it, hidden entries included. The first failure
// returns false and leaves what was already copied in place. Anything that is neither a file nor a
// folder fails.
bool copyRecursively(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (info.isFile())
        return QFile::copy(source, target);
    if (!info.isDir() || !QDir().mkpath(target))
        return false;
    const QDir dir(source);
    // NoDotAndDotDot keeps "." and ".." out; either one would make the recursion copy the same
    // folder again without end.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!copyRecursively(entry.absoluteFilePath(), target + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

std::optional<QString> copyToInbox(const QString &path)
{
    // In a folder of the user's own: in a shared temporary folder, another user could have made the inbox theirs.
    const QString runtime = userRuntimeFolder();
    // A new UUID for each item, so two picked items with the same name never land in the same
    // folder.
    const QString inbox = runtime + QStringLiteral("/Inbox/") + makeUUIDString();
    // An empty runtime folder is refused, since it would give a path rooted at "/Inbox".
    if (runtime.isEmpty() || !makePrivateFolder(inbox))
        return std::nullopt;
    const QString target = inbox + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!copyRecursively(path, target))
        return std::nullopt;
    return target;
}

} // namespace

DocumentPickerViewController::DocumentPickerViewController(QStringList forOpeningContentTypes, bool asCopy,
                                                           QObject *parent)
    : QObject(parent)
    , m_types(std::move(forOpeningContentTypes))
    , m_asCopy(asCopy)
{
}

bool DocumentPickerViewController::picksFolders() const
{
    return m_types.contains(UTType::folder);
}

QStringList DocumentPickerViewController::nameFilters() const
{
    return UTType::nameFilters(m_types);
}

void DocumentPickerViewController::setAllowsMultipleSelection(bool allows)
{
    platform::assignProperty(m_multiple, allows, this, &DocumentPickerViewController::allowsMultipleSelectionChanged);
}

void DocumentPickerViewController::pick(const QList<QUrl> &urls)
{
    std::vector<URL> picked;
    for (const QUrl &url : urls) {
        if (url.isEmpty())
            continue;
        // Checked before adding, so without multiple selection only the first usable item is kept.
        // Empty URLs, failed copies and non-local items under asCopy do not use up that one place.
        if (!m_multiple && !picked.empty())
            break;
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (m_asCopy) {
            if (path.isEmpty())
                continue;
            if (const auto copy = copyToInbox(path))
                picked.push_back(URL::fromLocalFile(*copy));
            continue;
        }
        // A non-local URL goes through URL::fromString; one it rejects becomes an empty URL rather
        // than being dropped.
        picked.push_back(path.isEmpty() ? URL::fromString(url.toString()).value_or(URL()) : URL::fromLocalFile(path));
    }
    if (m_delegate)
        m_delegate->documentPickerDidPickDocumentsAtURLs(*this, picked);
    // Emitted after the delegate returns, on every pick, even one that kept no URL.
    emit finished();
}

void DocumentPickerViewController::cancel()
{
    if (m_delegate)
        m_delegate->documentPickerWasCancelled(*this);
    // Like pick, finished follows the delegate's call.
    emit finished();
}

} // namespace platform

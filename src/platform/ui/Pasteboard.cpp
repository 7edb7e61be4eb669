/*
 * Reads and writes the pasteboard through one of three backends: the desktop clipboard via Qt, a
 * pair of optionals in memory, or a JSON file replaced as a whole on each write. Callers go
 * through general(), and setGeneral() swaps the backend in the shared service. The system backend
 * reaches the clipboard only while a QGuiApplication runs; otherwise it reports nothing and
 * ignores writes. The file backend rereads its file on every query, so writes from other processes
 * show at once.
 */
#include "Pasteboard.h"

#include "platform/foundation/SharedService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSaveFile>

#include <mutex>

namespace platform {

using SharedPasteboard = SharedService<Pasteboard, SystemPasteboard>;

namespace {
const QMimeData *clipboardData()
{
    // A QCoreApplication without a GUI has no clipboard, and returning null here makes every query
    // report empty.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QList<QUrl> clipboardURLs()
{
    const QMimeData *data = clipboardData();
    if (!data || !data->hasUrls())
        return {};
    QList<QUrl> urls = data->urls();
    // Empty URLs are dropped, so hasURLs() and url() agree on whether a link is present.
    urls.removeIf([](const QUrl &url) { return url.isEmpty(); });
    return urls;
}
} // namespace

Pasteboard &Pasteboard::general()
{
    return *SharedPasteboard::get();
}

std::shared_ptr<Pasteboard> Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard)
{
    return SharedPasteboard::replace(std::move(pasteboard));
}

bool SystemPasteboard::hasStrings() const
{
    const QMimeData *data = clipboardData();
    return data && data->hasText();
}

bool SystemPasteboard::hasURLs() const
{
    return !clipboardURLs().isEmpty();
}

std::optional<QString> SystemPasteboard::string() const
{
    const QMimeData *data = clipboardData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<URL> SystemPasteboard::url() const
{
    const QList<QUrl> urls = clipboardURLs();
    if (urls.isEmpty())
        return std::nullopt;
    // The first link, fully encoded, is parsed again by URL::fromString, and its optional is
    // returned as it is.
    return URL::fromString(urls.first().toString(QUrl::FullyEncoded));
}

void SystemPasteboard::setString(const QString &text)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void SystemPasteboard::setURL(const URL &url)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Setting both a URL list and plain text gives programs that paste only text the link's
    // absolute string. The clipboard takes ownership of the QMimeData.
    auto *data = new QMimeData;
    data->setUrls({url.toQUrl()});
    data->setText(url.absoluteString());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void MemoryPasteboard::setString(const QString &text)
{
    setItems(text, std::nullopt);
}

void MemoryPasteboard::setURL(const URL &url)
{
    setItems(std::nullopt, url);
}

// Both fields are replaced together, so setString clears any link and setURL clears any text.
void MemoryPasteboard::setItems(std::optional<QString> text, std::optional<URL> url)
{
    m_string = std::move(text);
    m_url = std::move(url);
}

namespace {
// A pasteboard file larger than this is no pasteboard of ours.
constexpr qint64 maximumPasteboardFileBytes = 1024 * 1024;

QJsonObject readPasteboardFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened or is larger than 1 MiB reads as an empty object, as does
    // content that is not a JSON object. Callers then find neither key.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumPasteboardFileBytes)
        return {};
    return QJsonDocument::fromJson(file.read(maximumPasteboardFileBytes)).object();
}
} // namespace

FilePasteboard::FilePasteboard(QString path)
    : m_path(std::move(path))
{
}

std::optional<QString> FilePasteboard::string() const
{
    const QJsonValue value = readPasteboardFile(m_path).value(QStringLiteral("string"));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<URL> FilePasteboard::url() const
{
    const QJsonValue value = readPasteboardFile(m_path).value(QStringLiteral("url"));
    return value.isString() ? URL::fromString(value.toString()) : std::nullopt;
}

void FilePasteboard::setString(const QString &text)
{
    write(m_path, text, std::nullopt);
}

void FilePasteboard::setURL(const URL &url)
{
    write(m_path, std::nullopt, url);
}

bool FilePasteboard::write(const QString &path, std::optional<QString> text, std::optional<URL> url)
{
    QJsonObject object;
    if (text)
        object.insert(QStringLiteral("string"), *text);
    if (url)
        object.insert(QStringLiteral("url"), url->absoluteString());
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees half a
    // file. A failure at open or commit returns false and leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace platform

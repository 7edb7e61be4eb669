#include "Pasteboard.h"

#include "platform/SharedService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <mutex>

namespace platform {

using SharedPasteboard = SharedService<Pasteboard, SystemPasteboard>;

namespace {
const QMimeData *clipboardData()
{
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

void MemoryPasteboard::setItems(std::optional<QString> text, std::optional<URL> url)
{
    m_string = std::move(text);
    m_url = std::move(url);
}

} // namespace platform

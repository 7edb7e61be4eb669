#include "ShareRequest.h"

#include "platform/foundation/URL.h"
#include "platform/image/ImageFile.h"
#include "platform/runtime/Worker.h"
#include "platform/text/WellFormedText.h"
#include "platform/ui/UniformTypes.h"
#include "records/DataModel.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QtEndian>
#include <QUrl>

namespace extension::ShareRequest {
namespace {

using platform::NSItemProvider;

constexpr qsizetype maximumTextSize = records::DataModel::maximumTextLength;

std::shared_ptr<NSItemProvider> provider(const QStringList &types, NSItemProvider::Loader loader,
                                         const QString &name = {})
{
    auto made = std::make_shared<NSItemProvider>();
    made->registerItem(types, loader);
    made->setSuggestedName(name);
    return made;
}

// A text as the console names it: quoted, on one line, its start only when it is long.
QString textName(const QString &text)
{
    constexpr qsizetype shown = 40;
    const QString line = text.simplified();
    return QStringLiteral("“%1”").arg(line.size() > shown ? line.left(shown) + QStringLiteral("…") : line);
}

std::optional<QString> tooLong(const QString &text)
{
    if (text.size() > maximumTextSize)
        return QStringLiteral("The text is longer than %1 characters.").arg(maximumTextSize);
    return std::nullopt;
}

// A link given as such: one with a scheme.
std::optional<platform::URL> linkFrom(const QString &text)
{
    const std::optional<platform::URL> url = platform::URL::fromString(text);
    if (!url || url->scheme().isEmpty())
        return std::nullopt;
    return url;
}

// UTF-32 read unit by unit: Qt's decoder turns a number past the last character into halves of pairs, which may then
// pair up with a neighbour into a character that was never there.
QString decodedUtf32(QByteArrayView units, bool bigEndian)
{
    QString text;
    text.reserve(units.size() / 4 + 1);
    qsizetype at = 0;
    for (; at + 4 <= units.size(); at += 4) {
        const uchar *unit = reinterpret_cast<const uchar *>(units.data() + at);
        const char32_t code = bigEndian ? qFromBigEndian<quint32>(unit) : qFromLittleEndian<quint32>(unit);
        if (code > QChar::LastValidCodePoint || QChar::isSurrogate(code))
            text += QChar::ReplacementCharacter;
        else
            text += QString::fromUcs4(&code, 1);
    }
    if (at < units.size())
        text += QChar::ReplacementCharacter;
    return text;
}

// A text file in the encoding its byte-order mark names (UTF-8, UTF-16 or UTF-32 in either byte order), else UTF-8.
// Each unit that is broken or cut off at the end is read as one U+FFFD, here, so that the text compared with the
// history is the text stored.
QString decodedText(const QByteArray &bytes)
{
    const QStringConverter::Encoding encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    if (encoding == QStringConverter::Utf32LE || encoding == QStringConverter::Utf32BE)
        return decodedUtf32(QByteArrayView(bytes).sliced(4), encoding == QStringConverter::Utf32BE);
    // Stateless: a cut last unit is not kept back for bytes that never come. The decoder drops the mark but keeps
    // half of a pair alone as it is.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return platform::wellFormed(decoder.decode(bytes));
}

// Files are read and decoded on a worker thread, one load at a time as the loader asks; the answer reaches the main
// queue as every load's does.
NSItemProvider::Loader onWorker(NSItemProvider::Loader load)
{
    return [load](const NSItemProvider::Completion &completion) {
        platform::runOnWorker([load, completion] { load(completion); });
    };
}

std::shared_ptr<NSItemProvider> fileAttachment(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("text/plain")) && !type.inherits(QStringLiteral("image/svg+xml")))
        return textFile(path);
    return imageFile(path);
}

// What a desktop entry hands over: a path, a file URL or a link.
std::shared_ptr<platform::NSInputItem> plainArgument(const QString &argument)
{
    const std::optional<platform::URL> url = QFileInfo::exists(argument) ? std::nullopt : linkFrom(argument);
    if (url && url->isFileURL())
        return item(fileAttachment(url->toLocalFile()));
    if (url)
        return item(link(argument));
    return item(fileAttachment(argument));
}

} // namespace

std::shared_ptr<NSItemProvider> imageFile(const QString &path)
{
    // The file is read and decoded by the one bounded reader; its error is the load's.
    return provider({platform::UTType::image}, onWorker([path](const NSItemProvider::Completion &completion) {
        const platform::ImageOrError read = platform::readImageFile(path);
        if (read.ok())
            completion(read.image, std::nullopt);
        else
            completion({}, read.error);
    }), path);
}

std::shared_ptr<NSItemProvider> imageData(const QImage &image)
{
    return provider({platform::UTType::image}, [image](const NSItemProvider::Completion &completion) {
        completion(image, std::nullopt);
    }, QStringLiteral("the picture"));
}

std::shared_ptr<NSItemProvider> link(const QString &text)
{
    return provider({platform::UTType::url}, [text](const NSItemProvider::Completion &completion) {
        if (const std::optional<platform::URL> url = linkFrom(text))
            completion(QVariant::fromValue(*url), std::nullopt);
        else
            completion({}, QStringLiteral("“%1” is no URL.").arg(text));
    }, text);
}

std::shared_ptr<NSItemProvider> linkWithText(const QString &linkText, const QString &plain)
{
    auto made = link(linkText);
    made->registerItem(platform::UTType::plainText, [plain](const NSItemProvider::Completion &completion) {
        completion(plain, tooLong(plain));
    });
    return made;
}

std::shared_ptr<NSItemProvider> text(const QString &plain)
{
    return provider({platform::UTType::plainText}, [plain](const NSItemProvider::Completion &completion) {
        if (const std::optional<QString> problem = tooLong(plain))
            completion({}, problem);
        else
            completion(plain, std::nullopt);
    }, textName(plain));
}

std::shared_ptr<NSItemProvider> textFile(const QString &path)
{
    return provider({platform::UTType::plainText}, onWorker([path](const NSItemProvider::Completion &completion) {
        QString error;
        if (const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumTextSize, &error))
            completion(decodedText(*bytes), std::nullopt);
        else
            completion({}, error);
    }), path);
}

std::shared_ptr<platform::NSInputItem> item(std::shared_ptr<NSItemProvider> attachment)
{
    auto made = std::make_shared<platform::NSExtensionItem>();
    made->attachments.push_back(std::move(attachment));
    return made;
}

QString usage()
{
    return QStringLiteral(
        "Usage: sendlet [--image FILE] [--url URL] [--text TEXT] [--] [FILE | URL] ...\n"
        "Keeps the QR code of a picture, else a link, else a text in Vellumo's history and shows it; of several items\n"
        "it keeps one (the last of its kind) and says on standard error which were not kept. Without items it waits\n"
        "for a drop on its window or a paste (Ctrl+V). Escape or Ctrl+W closes its window.\n"
        "\n"
        "Options, taken in the order given, each one item (also as --image=FILE, --url=URL, --text=TEXT):\n"
        "  --image FILE   a picture whose QR code is read\n"
        "  --url URL      a link\n"
        "  --text TEXT    a text\n"
        "  -h, --help     shows this help\n"
        "  --             ends the options: what follows is a file or a link, also when it begins with -\n"
        "\n"
        "Arguments:\n"
        "  FILE           a picture, or a text file's text (UTF-16 or UTF-32 where its byte-order mark says so,\n"
        "                 else UTF-8)\n"
        "  URL            a link with a scheme; a file: URL is the file\n"
        "\n"
        "Exit status: 0 when a code was stored and shown, 1 when none was (the reason is on standard error), also\n"
        "when the program is ended by a signal or a lost display before its code is stored; 2 when the command line\n"
        "is not understood.");
}

Parsed fromArguments(const QStringList &arguments)
{
    Parsed parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded) {
            parsed.items.push_back(plainArgument(argument));
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            parsed.items.clear();
            parsed.help = true;
            return parsed;
        }
        if (!argument.startsWith(QLatin1Char('-'))) {
            parsed.items.push_back(plainArgument(argument));
            continue;
        }
        // "--name VALUE" or "--name=VALUE".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (name != QLatin1String("--image") && name != QLatin1String("--url") && name != QLatin1String("--text")) {
            // A lone "-" too: standard input is not read. A file that begins with "-" goes after "--".
            parsed.error = QStringLiteral("Unknown option %1").arg(name);
            return parsed;
        }
        if (equals < 0 && i + 1 >= arguments.size()) {
            parsed.error = QStringLiteral("%1 needs a value").arg(name);
            return parsed;
        }
        const QString value = equals < 0 ? arguments[++i] : argument.mid(equals + 1);
        if (name == QLatin1String("--image"))
            parsed.items.push_back(item(imageFile(value)));
        else if (name == QLatin1String("--url"))
            parsed.items.push_back(item(link(value)));
        else
            parsed.items.push_back(item(text(value)));
    }
    return parsed;
}

std::vector<std::shared_ptr<platform::NSInputItem>> fromMimeData(const QMimeData &data)
{
    std::vector<std::shared_ptr<platform::NSInputItem>> items;
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            items.push_back(item(imageData(image)));
    }
    const QList<QUrl> urls = data.urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile()) {
            items.push_back(item(fileAttachment(url.toLocalFile())));
        } else {
            const QString linkText = url.toString(QUrl::FullyEncoded);
            // A single dragged link brings its own text (the page's title or the link again).
            const QString plain = urls.size() == 1 && data.hasText() ? data.text() : linkText;
            items.push_back(item(linkWithText(linkText, plain)));
        }
    }
    if (items.empty() && data.hasText())
        items.push_back(item(text(data.text())));
    return items;
}

} // namespace extension::ShareRequest

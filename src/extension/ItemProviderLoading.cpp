/*
 * Turns an item provider's untyped loadItem answer into a typed Loaded value for images, links and
 * texts. A shared template handles errors and missing items, then calls a per-type extractor that
 * accepts only certain QVariant forms. Any other form becomes a DataIsNotExtractable error that
 * names the requested type.
 */
#include "ItemProviderLoading.h"

#include "platform/image/ImageFile.h"
#include "platform/ui/UniformTypes.h"

namespace extension {
namespace {

// Loads the item for a type and hands it to `extract`, which gives the value or none; errors pass on unchanged.
template <typename T, typename Extract>
void load(const platform::NSItemProvider &provider, const QString &type, Extract extract,
          std::function<void(Loaded<T>)> completion)
{
    provider.loadItem(type, {}, [type, extract, completion](const QVariant &item, const std::optional<QString> &error) {
        // A platform error is passed on as it is and takes precedence over any item.
        if (error) {
            completion({std::nullopt, *error});
            return;
        }
        // An invalid item without an error gets its own message, so an empty value always comes
        // with an error text.
        if (!item.isValid()) {
            completion({std::nullopt, QStringLiteral("The item could not be loaded.")});
            return;
        }
        if (std::optional<T> value = extract(item)) {
            completion({std::move(value), QString()});
            return;
        }
        // A valid item in a form the extractor refuses, for example a text item delivered as
        // bytes, yields "dataIsNotExtractable(" plus the type plus ")".
        completion({std::nullopt, DataIsNotExtractable{type}.description()});
    });
}

// The image, when the reader found one.
std::optional<QImage> image(const platform::ImageOrError &read)
{
    return read.ok() ? std::optional<QImage>(read.image) : std::nullopt;
}

} // namespace

void loadImage(const platform::NSItemProvider &provider, std::function<void(Loaded<QImage>)> completion)
{
    load<QImage>(
        provider, platform::UTType::image,
        [](const QVariant &item) -> std::optional<QImage> {
            // Accepted image forms are a file URL read by the platform's image file reader, raw
            // bytes decoded in memory, or a non-null QImage.
            if (item.userType() == qMetaTypeId<platform::URL>())
                // A file the image cannot be made from is no image, whatever else it is.
                return image(platform::readImageFile(item.value<platform::URL>().toLocalFile()));
            if (item.userType() == QMetaType::QByteArray)
                return image(platform::decodeImage(item.toByteArray()));
            if (item.userType() == QMetaType::QImage && !item.value<QImage>().isNull())
                return item.value<QImage>();
            return std::nullopt;
        },
        std::move(completion));
}

void loadURL(const platform::NSItemProvider &provider, std::function<void(Loaded<platform::URL>)> completion)
{
    load<platform::URL>(
        provider, platform::UTType::url,
        [](const QVariant &item) -> std::optional<platform::URL> {
            if (item.userType() == qMetaTypeId<platform::URL>())
                return item.value<platform::URL>();
            // Bytes are taken as UTF-8 link text.
            if (item.userType() == QMetaType::QByteArray)
                return platform::URL::fromString(QString::fromUtf8(item.toByteArray()));
            return std::nullopt;
        },
        std::move(completion));
}

void loadText(const platform::NSItemProvider &provider, std::function<void(Loaded<QString>)> completion)
{
    load<QString>(
        provider, platform::UTType::text,
        [](const QVariant &item) -> std::optional<QString> {
            // Only a QString counts as text; bytes and every other form are refused.
            if (item.userType() == QMetaType::QString)
                return item.toString();
            return std::nullopt;
        },
        std::move(completion));
}

} // namespace extension

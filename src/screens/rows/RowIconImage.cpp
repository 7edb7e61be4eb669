/*
 * Turns a row's text into an icon image by parsing it as a URL, classifying that URL's link kind
 * and asking for the kind's image; a failed parse or an unknown kind gives no image.
 */
#include "RowIconImage.h"

#include "platform/foundation/URL.h"
#include "records/text/LinkKind.h"

namespace screens {

using records::LinkKind;
using records::iconImage;
using records::linkKind;

std::optional<QImage> rowIconImage(const QString &text)
{
    const std::optional<platform::URL> url = platform::URL::fromString(text);
    if (!url)
        return std::nullopt;
    const std::optional<LinkKind> kind = linkKind(*url);
    if (!kind)
        return std::nullopt;
    return iconImage(*kind);
}

} // namespace screens

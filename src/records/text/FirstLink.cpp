/*
 * Returns the first non-empty link that a platform link detector finds in a text. Matches whose
 * range falls outside the text are skipped. If the detector cannot be made, its error is printed
 * and the result is none.
 */
#include "FirstLink.h"

#include "platform/foundation/Console.h"
#include "platform/text/LinkDetector.h"

namespace records {

std::optional<QString> firstLink(const QString &text)
{
    QString error;
    const auto detector = platform::LinkDetector::make(&error);
    if (!detector) {
        platform::print(error);
        return std::nullopt;
    }
    for (const auto &match : detector->matches(text)) {
        if (match.location < 0 || match.length < 0 || match.location + match.length > text.size())
            continue;
        QString part = text.sliced(match.location, match.length);
        if (!part.isEmpty())
            return part;
    }
    return std::nullopt;
}

} // namespace records

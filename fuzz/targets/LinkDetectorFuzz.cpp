// Any text the program is given (a scanned code, a shared or pasted text) is searched for links.
#include "platform/text/LinkDetector.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::shared_ptr<const platform::LinkDetector> detector = platform::LinkDetector::make();
    if (!detector)
        std::abort();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype end = 0;
    for (const platform::LinkDetector::Match &match : detector->matches(text)) {
        // Matches lie inside the text, in order, without overlapping.
        if (match.location < end || match.length <= 0 || match.location + match.length > text.size())
            std::abort();
        end = match.location + match.length;
    }
    return 0;
}

/*
 * Cuts a text to at most length characters plus an ellipsis, never splitting a surrogate pair.
 */
#include "TextStart.h"

namespace screens {

QString textStart(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    qsizetype cut = length;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace screens

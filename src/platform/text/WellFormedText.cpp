/*
 * Replaces each unpaired surrogate of a UTF-16 text, leaving real pairs alone.
 */
#include "WellFormedText.h"

namespace platform {

QString wellFormed(const QString &text)
{
    if (text.isValidUtf16())
        return text;
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar unit = result.at(i);
        // A high half followed by a low half is a pair; ++i skips the low half. For example, D83D
        // 0041 turns D83D into FFFD.
        if (unit.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace platform

#include "TextStart.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

QString textStart(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // Cut between the characters people see: never half a flag, never a letter without its marks. Whether a place is
    // such a boundary depends on what comes before it and on the one character after it (up to two units), so only
    // that much is read.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), std::min(text.size(), length + 2));
    finder.setPosition(length);
    qsizetype cut = finder.isAtBoundary() ? length : finder.toPreviousBoundary();
    if (cut <= 0) {
        // One character longer than the whole start: cut it between two of its code points.
        cut = length;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
    }
    return text.left(cut) + QChar(0x2026);
}

} // namespace platform

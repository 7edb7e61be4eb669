#pragma once

// What codes of the character set categories carry, and the segments an encoder writes it in.

#include "CodeScenes.h"
#include "CodeWriter.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace scenes {

struct Payload {
    std::vector<Segment> segments;
    QString text; // what a reader should give; empty for a binary payload, which gives nothing
};

// Accented Latin lines joined by CR LF, ISO-8859-1 bytes in byte mode, no ECI.
Payload latin1Payload(Random &random);
// A Japanese line and a link, Shift_JIS without an ECI: all in byte mode, or its double-byte runs in Kanji mode.
Payload shiftJISPayload(Random &random);
// GS1 element strings (GTIN, dates, batch, serial) after FNC1, a group separator after each variable-length field
// but the last: in byte mode, or in numeric and alphanumeric modes where "%" stands for the separator.
Payload gs1Payload(Random &random);
// Bytes that are no text (file headers, random bytes), half of them declared binary by ECI 899.
Payload binaryPayload(Random &random);

// Shift_JIS bytes as an encoder splits them: runs of double-byte characters in Kanji mode, the rest in byte mode.
std::vector<Segment> kanjiAndByteSegments(const QByteArray &shiftJIS);

} // namespace scenes

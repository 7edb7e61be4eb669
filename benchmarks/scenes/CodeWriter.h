#pragma once

// A QR code writer that takes its segments as given: what the zxing-cpp writer cannot make, namely GS1 codes (FNC1 in
// first position), Kanji mode, and texts in a legacy character set with or without an ECI, as codes in the wild are
// written.

#include <QByteArray>

#include <vector>

namespace scenes {

struct Segment {
    enum Mode { numeric, alphanumeric, bytes, kanji, eci, gs1 };
    Mode mode = bytes;
    QByteArray data;    // digits, alphanumeric characters, raw bytes, or Shift_JIS double-byte characters
    int designator = 0; // of an ECI
};

// The modules, true for dark, row by row, without quiet zone, of the smallest version that holds the segments at the
// level (0 L, 1 M, 2 Q, 3 H); empty when they do not fit or a segment's data does not suit its mode.
std::vector<bool> writeSegments(const std::vector<Segment> &segments, int level, int &size);

} // namespace scenes

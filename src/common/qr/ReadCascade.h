#pragma once

#include <QFlags>
#include <QImage>
#include <QString>

#include <optional>

namespace WendricCommon {

// The passes of reading an image, cheapest first; reading stops at the first code a decoder vouches for.
enum class ReadStep {
    plain = 0x1,       // zxing-cpp on the image, then on its inverse
    binarized = 0x2,   // median and adaptive threshold
    sharpened = 0x4,   // unsharp mask
    stretched = 0x8,   // contrast stretch and enlargement
    zbar = 0x10,       // ZBar, for what zxing-cpp cannot read
};
Q_DECLARE_FLAGS(ReadSteps, ReadStep)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReadSteps)

inline constexpr ReadSteps stillImageSteps = ReadStep::plain | ReadStep::binarized | ReadStep::sharpened |
                                             ReadStep::stretched | ReadStep::zbar;
// Cheap enough for every camera frame.
inline constexpr ReadSteps cameraFrameSteps = ReadStep::plain | ReadStep::binarized;

// The text of the first code found by the given steps; nothing without a code, and nothing when the first code
// found carries no message text.
std::optional<QString> readWithSteps(const QImage &image, ReadSteps steps);

} // namespace WendricCommon

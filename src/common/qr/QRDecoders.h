#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace WendricCommon {

// What a decoder made of an image: nothing found, or the first code it vouches for, whose text is empty of value
// when that code carries no message text (a binary payload).
struct Decoded {
    bool found = false;
    std::optional<QString> text;
};

// zxing-cpp on an 8-bit grey image. A binary image (0 and 255 only) is taken as it is, without its own
// thresholding.
Decoded decodeWithZXing(const QImage &gray, bool binary = false);

// ZBar on an 8-bit grey image, in binary mode. The code it finds is read again by zxing-cpp, squared up and enlarged;
// only where zxing-cpp still reads nothing are ZBar's bytes classified, as they are but for what an ECI declares,
// which ZBar turns into UTF-8 itself.
Decoded decodeWithZBar(const QImage &gray);

} // namespace WendricCommon

#pragma once

#include <QImage>
#include <QVideoFrame>

namespace platform {

// The brightness of a camera frame as an 8-bit grey image of its own (a copy), which is all a code reader needs.
// The luma plane of YUV frames is taken as it is; other layouts are weighted from their colours. A null image when
// the frame cannot be read.
QImage luminanceImage(const QVideoFrame &frame);

// A frame holding the picture, as a camera in BGRA would deliver it.
QVideoFrame videoFrameFromImage(const QImage &image);

} // namespace platform

#pragma once

#include <QImage>
#include <QPolygonF>

namespace WendricCommon {

// The filters of the reading cascade, on 8-bit grey images; each returns a new image.

// At most maxSide pixels on the long side, averaged down by a whole factor; the image itself when it is smaller.
QImage reducedTo(const QImage &gray, int maxSide);

// Median of 3 x 3, then each pixel black or white against the mean of its neighbourhood (a block of about an
// eighth of the shorter side): evens out uneven light and salt-and-pepper noise.
QImage medianAdaptiveThreshold(const QImage &gray);

// The image minus a blurred copy of itself, added back: crisper module edges for a soft focus.
QImage unsharpMasked(const QImage &gray);

// The 0.5 and 99.5 percentiles stretched to black and white, then enlarged 1.5 times: faint and small modules.
QImage stretchedAndEnlarged(const QImage &gray);

// The quadrilateral given (four corners in order round it) and a margin of a sixth of its size around it, warped to
// an upright square `side` pixels wide: a code another decoder found, squared up and enlarged.
QImage squaredUp(const QImage &gray, const QPolygonF &corners, int side);

} // namespace WendricCommon

#pragma once

#include "platform/camera/MetadataObject.h"

#include <QImage>

namespace app {

// The QR codes in one camera frame, given as its grey image; runs on the capture queue for every frame the scanner
// reads, so this is the one place to make the camera's reading cheaper.
platform::MetadataObjects readQRCodes(const QImage &luminance);

} // namespace app

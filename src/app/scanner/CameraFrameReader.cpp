/*
 * Turns one grey camera frame into at most one QR metadata object, or an empty list when no code
 * is read.
 */
#include "CameraFrameReader.h"

#include "common/qr/QRToolkit.h"

namespace app {

platform::MetadataObjects readQRCodes(const QImage &luminance)
{
    if (auto text = WendricCommon::QRToolkit::readFromFrame(luminance))
        return {platform::MetadataObject{platform::MetadataObject::qrType, std::move(text)}};
    return {};
}

} // namespace app

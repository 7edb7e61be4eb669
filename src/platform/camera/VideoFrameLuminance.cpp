/*
 * Turns camera frames into 8-bit grey images and builds frames from images. luminanceImage maps
 * the frame and picks by pixel format which bytes of the first plane hold brightness. It copies
 * luma samples with sampledPlane, or weighs colours with weightedColours, and leaves any other
 * format to Qt's own conversion. videoFrameFromImage goes the other way, copying image lines into
 * a BGRA frame.
 */
#include "VideoFrameLuminance.h"

#include <cstring>

namespace platform {
namespace {

// 8-bit samples of one plane, every `step` bytes from `offset`.
QImage sampledPlane(const uchar *bits, int bytesPerLine, int width, int height, int offset, int step)
{
    // A width or height of zero, or a failed allocation, gives a null image, which is returned
    // unchanged.
    QImage gray(width, height, QImage::Format_Grayscale8);
    if (gray.isNull())
        return gray;
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, not width, since lines may carry padding past the last pixel.
        const uchar *in = bits + qsizetype(y) * bytesPerLine + offset;
        uchar *out = gray.scanLine(y);
        if (step == 1) {
            std::memcpy(out, in, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x)
            out[x] = in[qsizetype(x) * step];
    }
    return gray;
}

// Four bytes a pixel with the colours at the given byte offsets.
QImage weightedColours(const uchar *bits, int bytesPerLine, int width, int height, int r, int g, int b)
{
    QImage gray(width, height, QImage::Format_Grayscale8);
    if (gray.isNull())
        return gray;
    for (int y = 0; y < height; ++y) {
        const uchar *in = bits + qsizetype(y) * bytesPerLine;
        uchar *out = gray.scanLine(y);
        // The weights 77, 150 and 29 add up to 256, so the shift by 8 divides by their sum: white
        // (255, 255, 255) gives 255·256 >> 8 = 255, and the largest sum, 65280, fits easily in an
        // int.
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = uchar((in[r] * 77 + in[g] * 150 + in[b] * 29) >> 8);
    }
    return gray;
}

} // namespace

QImage luminanceImage(const QVideoFrame &source)
{
    // Mapping needs a non-const frame, so a local one is made from the source.
    QVideoFrame frame(source);
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly))
        return QImage();
    const int width = frame.width();
    const int height = frame.height();
    const uchar *bits = frame.bits(0);
    const int stride = frame.bytesPerLine(0);
    QImage gray;
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        gray = sampledPlane(bits, stride, width, height, 0, 1);
        break;
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
    case QVideoFrameFormat::Format_YUV420P10:
        // Little-endian 16-bit samples: the high byte is enough.
        gray = sampledPlane(bits, stride, width, height, 1, 2);
        break;
    case QVideoFrameFormat::Format_YUYV:
        // YUYV interleaves as Y U Y V, so luma is every second byte from the first; UYVY below
        // starts one byte later.
        gray = sampledPlane(bits, stride, width, height, 0, 2);
        break;
    case QVideoFrameFormat::Format_UYVY:
        gray = sampledPlane(bits, stride, width, height, 1, 2);
        break;
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        // AYUV stores A, Y, U, V for each pixel, so luma is byte 1 of every four.
        gray = sampledPlane(bits, stride, width, height, 1, 4);
        break;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        // The arguments are the byte offsets of red, green and blue within each four-byte pixel.
        gray = weightedColours(bits, stride, width, height, 1, 2, 3);
        break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        gray = weightedColours(bits, stride, width, height, 2, 1, 0);
        break;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        gray = weightedColours(bits, stride, width, height, 3, 2, 1);
        break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        gray = weightedColours(bits, stride, width, height, 0, 1, 2);
        break;
    default:
        frame.unmap();
        // Compressed and GPU-only frames: the slow general conversion.
        return frame.toImage().convertToFormat(QImage::Format_Grayscale8);
    }
    frame.unmap();
    return gray;
}

QVideoFrame videoFrameFromImage(const QImage &image)
{
    // Any image format becomes ARGB32 first, so the copy below deals with four bytes a pixel only.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return QVideoFrame();
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines we run on.
    QVideoFrame frame(QVideoFrameFormat(pixels.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return QVideoFrame();
    // Only the image's pixel bytes are copied for each line; the frame's own stride may be wider.
    const int lineBytes = pixels.width() * 4;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), pixels.constScanLine(y), size_t(lineBytes));
    frame.unmap();
    return frame;
}

} // namespace platform

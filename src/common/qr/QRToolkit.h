#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace WendricCommon {

// The one place where texts become QR code images and images give back their QR code text. Stateless; every call
// may run on any thread.
struct QRToolkit {
    // A square image exactly `size` pixels wide, error correction M, the quiet zone kept, sharp module edges.
    // Nothing for a text that has no lossless UTF-8 form; an empty image for a size below one pixel or a text the
    // code cannot hold.
    static std::optional<QImage> generateFrom(const QString &text, qreal size);

    // The text of the first QR code found (rotated and inverted codes included); nothing without one, and nothing
    // for a code that carries no message text. Runs every pass of the reading cascade: for still images.
    static std::optional<QString> readFrom(const QImage &image);

    // The same with only the passes cheap enough for every camera frame.
    static std::optional<QString> readFromFrame(const QImage &frame);
};

} // namespace WendricCommon

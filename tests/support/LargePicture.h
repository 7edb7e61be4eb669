#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

namespace testing_support {

inline quint32 pngCRC(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream(&chunk, QIODevice::WriteOnly) << quint32(data.size());
    QByteArray crc;
    QDataStream(&crc, QIODevice::WriteOnly) << pngCRC(type + data);
    return chunk + type + data + crc;
}

// A sound PNG of width x height black pixels in four shades of grey: small on disk and quick to make, but a reader
// decodes it at a byte a pixel or more.
inline bool writeLargePNG(const QString &path, quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << width << height << quint8(2) << quint8(0) << quint8(0) << quint8(0)
                                               << quint8(0);
    // Each row: the filter byte and the pixels, all zero.
    const qsizetype rowBytes = 1 + (qsizetype(width) * 2 + 7) / 8;
    const QByteArray rows = qCompress(QByteArray(rowBytes * height, '\0')).mid(4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", rows) +
                      pngChunk("IEND", {})) > 0;
}

} // namespace testing_support

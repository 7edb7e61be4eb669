/*
 * Draws the link kinds' row icons on demand. A name is looked up in a static table of colour and
 * initial, drawn into a square image, and kept in a process-wide cache keyed by name and size. A
 * mutex guards the cache, so threads share one drawing per name and size. Cache entries are never
 * removed.
 */
#include "LinkKindIcons.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <mutex>

namespace records {

namespace {

struct Drawing {
    QColor colour;
    QString initial;
};

const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> all = {
        {QStringLiteral("wechat"), {QColor(0x07, 0xC1, 0x60), QStringLiteral("W")}},
        {QStringLiteral("line"), {QColor(0x06, 0xC7, 0x55), QStringLiteral("L")}},
        {QStringLiteral("telegram"), {QColor(0x22, 0x9E, 0xD9), QStringLiteral("T")}},
        {QStringLiteral("discord"), {QColor(0x58, 0x65, 0xF2), QStringLiteral("D")}},
        {QStringLiteral("twitter"), {QColor(0x1D, 0x9B, 0xF0), QStringLiteral("T")}},
        {QStringLiteral("instagram"), {QColor(0xD6, 0x29, 0x76), QStringLiteral("I")}},
        {QStringLiteral("facebook"), {QColor(0x18, 0x77, 0xF2), QStringLiteral("F")}},
        {QStringLiteral("bluesky"), {QColor(0x00, 0x85, 0xFF), QStringLiteral("B")}},
        {QStringLiteral("linkedin"), {QColor(0x0A, 0x66, 0xC2), QStringLiteral("Li")}},
        {QStringLiteral("github"), {QColor(0x24, 0x29, 0x2F), QStringLiteral("G")}},
        {QStringLiteral("youtube"), {QColor(0xE6, 0x21, 0x17), QStringLiteral("Y")}},
        {QStringLiteral("mail"), {QColor(0x1E, 0x88, 0xE5), QStringLiteral("@")}},
        {QStringLiteral("appstore"), {QColor(0x0D, 0x96, 0xF6), QStringLiteral("A")}},
    };
    return all;
}

// The corner radius is 22.5% of the side, and a two-letter initial gets a smaller font. At 120 px,
// one letter is 69 px (120 × 0.58 = 69.6, truncated) and "Li" is 55 px (55.2). qMax keeps the font
// at 1 px or more for tiny sizes.
QImage draw(const Drawing &drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, size, size), size * 0.225, size * 0.225);
    painter.fillPath(square, drawing.colour);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(1, int(size * (drawing.initial.size() > 1 ? 0.46 : 0.58))));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, drawing.initial);
    painter.end();
    return image;
}

} // namespace

QImage linkKindIcon(const QString &assetName, int pixelSize)
{
    const auto found = drawings().constFind(assetName);
    // Unknown names and non-positive sizes return before the lock is taken, so they never touch
    // the cache.
    if (found == drawings().constEnd() || pixelSize <= 0)
        return {};
    static std::mutex mutex;
    static QHash<QString, QImage> cache;
    // The key has the form "github@120", one entry per name and size. Drawing happens while the
    // lock is held, so concurrent first requests for the same key draw it only once.
    const QString key = assetName + QLatin1Char('@') + QString::number(pixelSize);
    std::lock_guard lock(mutex);
    auto cached = cache.constFind(key);
    if (cached == cache.constEnd())
        cached = cache.insert(key, draw(*found, pixelSize));
    return *cached;
}

} // namespace records

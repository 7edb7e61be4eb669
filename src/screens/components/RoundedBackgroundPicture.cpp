#include "RoundedBackgroundPicture.h"

#include <QCache>
#include <QDebug>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace screens {

namespace {

// An alpha plane the size of the picture, for blurring.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
};

Plane planeOf(const QImage &image)
{
    const int w = image.width(), h = image.height();
    Plane plane{w, h, std::vector<float>(size_t(w) * h)};
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        float *out = &plane.alpha[size_t(y) * w];
        for (int x = 0; x < w; ++x)
            out[x] = float(qAlpha(line[x])) / 255.0f;
    }
    return plane;
}

// The Gaussian blur of the graphical effects: reaching `reach` pixels, deviation (radius + 1) / 3.3333, all beyond
// the plane clear.
void blur(Plane &plane, double radius, double devicePixelRatio)
{
    const int reach = int(std::lround(radius * devicePixelRatio));
    if (reach <= 0)
        return;
    const double deviation = (radius + 1) / 3.3333 * devicePixelRatio;
    std::vector<float> kernel(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[size_t(i + reach)] = float(std::exp(-double(i * i) / (2 * deviation * deviation)));
    for (float &weight : kernel)
        weight = float(weight / sum);

    // Each pass adds the plane shifted by every step of the kernel, whole lines at once (which vectorises), into
    // lines padded by the reach so that no step reads outside.
    const int w = plane.width, h = plane.height;
    const int paddedWidth = w + 2 * reach;
    std::vector<float> padded(size_t(paddedWidth) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        std::copy_n(&plane.alpha[size_t(y) * w], w, &padded[size_t(y) * paddedWidth + reach]);
    std::vector<float> across(size_t(w) * (h + 2 * reach), 0.0f);
    for (int y = 0; y < h; ++y) {
        float *out = &across[size_t(y + reach) * w];
        for (int i = 0; i <= 2 * reach; ++i) {
            const float weight = kernel[size_t(i)];
            const float *in = &padded[size_t(y) * paddedWidth + i];
            for (int x = 0; x < w; ++x)
                out[x] += weight * in[x];
        }
    }
    std::fill(plane.alpha.begin(), plane.alpha.end(), 0.0f);
    for (int y = 0; y < h; ++y) {
        float *out = &plane.alpha[size_t(y) * w];
        for (int i = 0; i <= 2 * reach; ++i) {
            const float weight = kernel[size_t(i)];
            const float *in = &across[size_t(y + i) * w];
            for (int x = 0; x < w; ++x)
                out[x] += weight * in[x];
        }
    }
}

// The plane masked by another, as one colour.
QImage imageOf(const Plane &plane, const Plane &mask, const QColor &color)
{
    QImage image(plane.width, plane.height, QImage::Format_ARGB32_Premultiplied);
    const float opacity = float(color.alphaF()) * 255.0f;
    const int red = color.red(), green = color.green(), blue = color.blue();
    for (int y = 0; y < plane.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const float *alphas = &plane.alpha[size_t(y) * plane.width];
        const float *masks = &mask.alpha[size_t(y) * plane.width];
        for (int x = 0; x < plane.width; ++x) {
            const int alpha = int(std::clamp(alphas[x] * masks[x] * opacity, 0.0f, 255.0f) + 0.5f);
            line[x] = qPremultiply(qRgba(red, green, blue, alpha));
        }
    }
    return image;
}

class Canvas {
public:
    Canvas(const RoundedBackgroundLook &look, const QSize &pixels)
        : m_image(pixels, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::transparent);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(look.devicePixelRatio, look.devicePixelRatio);
        m_painter.translate(roundedBackgroundShadowMargin, roundedBackgroundShadowMargin);
    }
    QPainter &painter() { return m_painter; }
    QImage take()
    {
        m_painter.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
};

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QImage draw(const RoundedBackgroundLook &look)
{
    const double dpr = look.devicePixelRatio;
    const QSize pixels(int(std::ceil((look.size.width() + 2 * roundedBackgroundShadowMargin) * dpr)),
                       int(std::ceil((look.size.height() + 2 * roundedBackgroundShadowMargin) * dpr)));
    const double w = look.size.width(), h = look.size.height();
    const QPainterPath shape = roundedPath(QRectF(0, 0, w, h), look.radius);
    const double maxRadius = roundedBackgroundShadowMargin - 1;

    Canvas shapeCanvas(look, pixels);
    shapeCanvas.painter().fillPath(shape, Qt::white);
    const Plane mask = planeOf(shapeCanvas.take());

    // Sheen: clear at the top to white from the middle down, blurred, inside the shape.
    Canvas sheenCanvas(look, pixels);
    QLinearGradient sheenGradient(0, 0, 0, h);
    sheenGradient.setColorAt(0, QColor(255, 255, 255, 0));
    sheenGradient.setColorAt(0.5, Qt::white);
    sheenGradient.setColorAt(1, Qt::white);
    sheenCanvas.painter().fillPath(shape, sheenGradient);
    Plane sheen = planeOf(sheenCanvas.take());
    blur(sheen, std::min(look.sheenBlurRadius, maxRadius), dpr);

    // Inner glow: a white outline of the shape inset by 1 and moved 1 right and down, blurred, inside the shape.
    Canvas glowCanvas(look, pixels);
    glowCanvas.painter().strokePath(roundedPath(QRectF(2, 2, w - 2, h - 2), std::max(0.0, look.radius - 2)),
                                    QPen(Qt::white, look.innerGlowLineWidth));
    Plane glow = planeOf(glowCanvas.take());
    blur(glow, std::min(look.innerGlowBlurRadius, maxRadius), dpr);

    Canvas card(look, pixels);
    QPainter &painter = card.painter();
    painter.fillPath(shape, look.fillColor);
    QColor sheenColor(Qt::white);
    sheenColor.setAlphaF(float(std::clamp(look.sheenOpacity, 0.0, 1.0)));
    QColor glowColor(Qt::white);
    glowColor.setAlphaF(float(std::clamp(look.innerGlowOpacity, 0.0, 1.0)));
    const QRectF whole(-roundedBackgroundShadowMargin, -roundedBackgroundShadowMargin,
                       w + 2 * roundedBackgroundShadowMargin, h + 2 * roundedBackgroundShadowMargin);
    painter.drawImage(whole, imageOf(sheen, mask, sheenColor));
    // Rim: the outline stroked with the gradient, the line centred on the edge and cut at the card's bounds.
    QLinearGradient rim(look.stroke.startPoint.x() * w, look.stroke.startPoint.y() * h, look.stroke.endPoint.x() * w,
                        look.stroke.endPoint.y() * h);
    const auto &colors = look.stroke.colors;
    for (size_t i = 0; i < colors.size(); ++i)
        rim.setColorAt(colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0, colors[i]);
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.strokePath(shape, QPen(QBrush(rim), look.strokeLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
    painter.drawImage(whole, imageOf(glow, mask, glowColor));
    const QImage body = card.take();

    // The shadow of everything drawn, under it.
    Plane shadow = planeOf(body);
    blur(shadow, std::clamp(look.shadowRadius, 0.0, maxRadius), dpr);
    Plane everywhere{pixels.width(), pixels.height(), std::vector<float>(shadow.alpha.size(), 1.0f)};
    QImage picture = imageOf(shadow, everywhere, QColor::fromRgbF(0, 0, 0, float(std::clamp(look.shadowOpacity, 0.0, 1.0))));
    QPainter over(&picture);
    over.drawImage(0, 0, body);
    over.end();
    picture.setDevicePixelRatio(dpr);
    return picture;
}

// Animated values are kept to steps too fine to see.
RoundedBackgroundLook rounded(RoundedBackgroundLook look)
{
    const auto step = [](double value, double by) { return std::round(value / by) * by; };
    look.sheenOpacity = step(look.sheenOpacity, 1.0 / 128);
    look.shadowOpacity = step(look.shadowOpacity, 1.0 / 128);
    look.shadowRadius = step(look.shadowRadius, 0.25);
    return look;
}

QString keyOf(const RoundedBackgroundLook &look)
{
    QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                      .arg(look.size.width())
                      .arg(look.size.height())
                      .arg(look.devicePixelRatio)
                      .arg(look.radius)
                      .arg(quint64(look.fillColor.rgba64()))
                      .arg(look.strokeLineWidth)
                      .arg(look.sheenOpacity)
                      .arg(look.sheenBlurRadius)
                      .arg(look.innerGlowLineWidth);
    key += QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(look.innerGlowOpacity)
               .arg(look.innerGlowBlurRadius)
               .arg(look.shadowOpacity)
               .arg(look.shadowRadius)
               .arg(look.stroke.startPoint.x())
               .arg(look.stroke.startPoint.y())
               .arg(look.stroke.endPoint.x())
               .arg(look.stroke.endPoint.y())
               .arg(look.stroke.colors.size());
    for (const QColor &color : look.stroke.colors)
        key += QStringLiteral(" %1").arg(quint64(color.rgba64()));
    return key;
}

} // namespace

QImage roundedBackgroundPicture(const RoundedBackgroundLook &look)
{
    if (look.size.width() <= 0 || look.size.height() <= 0 || look.devicePixelRatio <= 0)
        return {};
    // Pictures are drawn where each window renders, maybe on threads of their own.
    static QMutex mutex;
    // A picture is kept once its look is asked for again (rows of one size): the many looks of a card that grows or
    // springs are each drawn once, and keeping them would only hold memory. In kilobytes: the pictures of a few
    // sizes of rows and of the steps of a press.
    static QCache<QString, QImage> pictures(4 * 1024);
    static QStringList drawnOnce;
    constexpr qsizetype drawnOnceKept = 32;
    const RoundedBackgroundLook steps = rounded(look);
    const QString key = keyOf(steps);
    QMutexLocker locker(&mutex);
    if (const QImage *picture = pictures.object(key))
        return *picture;
    QImage picture = draw(steps);
    if (drawnOnce.removeOne(key)) {
        pictures.insert(key, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
    } else {
        drawnOnce.append(key);
        if (drawnOnce.size() > drawnOnceKept)
            drawnOnce.removeFirst();
    }
    return picture;
}

} // namespace screens

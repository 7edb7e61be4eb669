/*
 * Generates the benchmark's synthetic camera pictures. makeScene picks a code: a random text, a
 * character-set payload, a damaged code or none. It sizes a canvas from the module size, draws the
 * code through a Placement and then degrades the grey image. A Conditions record per category
 * gives the ranges drawn for module size, angle, tilt, blur, noise, JPEG quality and greys, and
 * character-set categories borrow those of a randomly chosen look. Every draw goes through one
 * Random, a 64-bit Mersenne Twister with its own uniform and Box-Muller normal, so the sequence of
 * draws follows from the seed and the order of calls.
 */
#include "CodeScenes.h"

#include "CodePayloads.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace scenes {
namespace {

// Wraps the image's pixels without copying, so OpenCV writes land in gray; gray must be
// Format_Grayscale8 and outlive the Mat, and bits() detaches it from shared data first.
cv::Mat matOf(QImage &gray)
{
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, gray.bits(), size_t(gray.bytesPerLine()));
}

int eccOf(Level level)
{
    // The writer's levels: 1 L, 3 M, 5 Q, 7 H.
    return 1 + 2 * int(level);
}

// Copies the writer's matrix into a row-major square Code, reading get(x, y) with x across.
Code codeOf(const ZXing::BitMatrix &matrix, const QString &text)
{
    Code code;
    code.text = text;
    code.size = matrix.width();
    code.modules.resize(size_t(code.size) * size_t(code.size));
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            code.modules[size_t(y) * size_t(code.size) + size_t(x)] = matrix.get(x, y);
    return code;
}

// Each byte becomes a wide character of the same value, 0 to 255 after the uchar cast, so the text
// handed to the writer spells the bytes one for one.
std::wstring asLatin1(const QByteArray &bytes)
{
    std::wstring wide;
    for (const char c : bytes)
        wide.push_back(wchar_t(uchar(c)));
    return wide;
}

const char *const latinWords[] = {"menu", "table", "order", "garden", "river", "ticket", "museum", "coffee", "north",
                                  "station", "window", "market", "summer", "paper", "light", "harbour", "green"};
const char *const otherScripts[] = {
    "Привет, как дела? Меню на сегодня",       "Καλημέρα κόσμε, το μενού",
    "مرحبا بالعالم، قائمة الطعام",               "नमस्ते दुनिया, आज का मेनू",
    "日本語のテキストとメニュー",               "今日の献立はこちらです",
    "안녕하세요 세계, 오늘의 메뉴",             "你好，世界。今天的菜单在这里",
    "שלום עולם, התפריט של היום",                "สวัสดีชาวโลก เมนูวันนี้",
    "Grüße aus Köln – Straße, Größe, Übermaß", "café crème à la française, ½ prix",
    "Emoji 🎉🍕🚲 and more ✓",                  "Tiếng Việt có dấu: Phở bò tái",
};

// Joins count random words with single spaces; a count of 0 gives an empty string.
QString words(Random &random, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::fromLatin1(latinWords[random.integer(0, int(std::size(latinWords)) - 1)]));
    return list.join(QLatin1Char(' '));
}

QString token(Random &random, int length)
{
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[random.integer(0, int(sizeof(alphabet)) - 2)]));
    return text;
}

// Light from one side, or a shadow across: a factor per pixel between floor and 1.
void unevenLight(QImage &gray, Random &random, double floor)
{
    cv::Mat image = matOf(gray);
    cv::Mat factor(image.size(), CV_32F);
    const double angle = random.uniform(0, 2 * M_PI);
    const double dx = std::cos(angle), dy = std::sin(angle);
    const bool shadow = random.chance(0.35);
    const double edge = random.uniform(0.3, 0.7);
    // length is the spread of dx·x + dy·y over the image and offset is its minimum, so t runs from
    // 0 to about 1; for angle 0, t = x / cols.
    const double length = std::abs(dx) * image.cols + std::abs(dy) * image.rows;
    const double offset = std::min(0.0, dx * image.cols) + std::min(0.0, dy * image.rows);
    for (int y = 0; y < image.rows; ++y) {
        float *row = factor.ptr<float>(y);
        for (int x = 0; x < image.cols; ++x) {
            const double t = (dx * x + dy * y - offset) / length;
            // A gradient rises linearly from floor to 1 along the direction. A shadow is a step
            // from floor to 1 at t = edge.
            double f = shadow ? (t < edge ? floor : 1.0) : floor + (1 - floor) * t;
            row[x] = float(f);
        }
    }
    if (shadow)
        cv::GaussianBlur(factor, factor, cv::Size(0, 0), 6);
    cv::Mat values;
    image.convertTo(values, CV_32F);
    values = values.mul(factor);
    // No factor exceeds 1, so pixels only darken; convertTo rounds and saturates back to 8 bits
    // through the view into gray.
    values.convertTo(image, CV_8U);
}

// Shapes, lines, letters and blocks of squares that look a little like modules.
void busyBackground(QImage &canvas, Random &random)
{
    // QPainter draws on an RGB32 copy, which is converted back to grey into canvas at the end.
    QImage colour = canvas.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&colour);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = colour.width(), h = colour.height();
    for (int i = 0; i < 60; ++i) {
        const int g = random.integer(0, 255);
        painter.setPen(QPen(QColor(g, g, g), random.uniform(1, 6)));
        painter.setBrush(random.chance(0.5) ? QBrush(QColor(255 - g, 255 - g, 255 - g)) : Qt::NoBrush);
        // Boxes may start up to 50 pixels beyond the top or left edge and reach a third of the
        // canvas, so shapes are cut off at the borders.
        const QRectF box(random.uniform(-50, w), random.uniform(-50, h), random.uniform(10, w / 3.0),
                         random.uniform(10, h / 3.0));
        switch (random.integer(0, 3)) {
        case 0: painter.drawRect(box); break;
        case 1: painter.drawEllipse(box); break;
        case 2: painter.drawLine(box.topLeft(), box.bottomRight()); break;
        default: {
            QFont font = painter.font();
            font.setPixelSize(random.integer(10, 48));
            painter.setFont(font);
            painter.drawText(box.topLeft(), words(random, 4));
        }
        }
    }
    // Chequered and random blocks: the texture that tempts a detector most.
    for (int i = 0; i < 6; ++i) {
        // Blocks of 5 to 25 cells a side, 3 to 12 pixels a cell, each cell black with even odds; a
        // block may run past the right or bottom edge.
        const double cell = random.uniform(3, 12);
        const int cells = random.integer(5, 25);
        const double x0 = random.uniform(0, w), y0 = random.uniform(0, h);
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x)
                if (random.chance(0.5))
                    painter.fillRect(QRectF(x0 + x * cell, y0 + y * cell, cell, cell), Qt::black);
    }
    painter.end();
    canvas = colour.convertToFormat(QImage::Format_Grayscale8);
}

// The ranges a scene draws its conditions from; conditionsFor overrides some of them per category,
// and the rest keep these defaults.
struct Conditions {
    // Pixels per module.
    double moduleLow = 3, moduleHigh = 8;
    // Largest turn in degrees, either way.
    double angle = 5;
    double tilt = 0.04;          // share of the side a corner may move
    double blurLow = 0.3, blurHigh = 0.7; // pixels
    double noiseLow = 1, noiseHigh = 4;
    int qualityLow = 75, qualityHigh = 95;
    // Greys of dark and light modules, from 0 black to 255 white.
    int inkLow = 10, inkHigh = 60;
    int paperLow = 200, paperHigh = 250;
};

// The short side is the code side times 1.3 to 2.2, kept between 480 and 1500; e.g. a 300-pixel
// code times 1.5 gives 450, raised to 480, so the canvas is 640 by 480 or 853 by 480.
QSize canvasFor(double codeSide, Random &random)
{
    const double ratio = random.chance(0.5) ? 4.0 / 3.0 : 16.0 / 9.0;
    double shortSide = std::max(480.0, codeSide * random.uniform(1.3, 2.2));
    shortSide = std::min(shortSide, 1500.0);
    QSize size(int(shortSide * ratio), int(shortSide));
    return random.chance(0.3) ? size.transposed() : size;
}

// Jitters the corners of a square of the code's side, quiet zone included, about the origin, then
// turns it and moves it to centre.
Placement placeOn(QSize canvas, const Code &code, double moduleSize, double angle, double tilt, Random &random,
                  QPointF centre)
{
    Placement placement;
    const double side = moduleSize * (code.size + 2 * placement.quietZone);
    QPolygonF corners;
    for (const QPointF corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        // Each coordinate moves by up to 2·tilt in the ±1 square, which is tilt times the side
        // after scaling; tilt 0.04 on a 400-pixel side moves a corner up to 16 pixels per axis.
        const QPointF moved(corner.x() + random.uniform(-tilt, tilt) * 2, corner.y() + random.uniform(-tilt, tilt) * 2);
        corners << moved * (side / 2);
    }
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    // With translate called before rotate, points are turned about the origin first and shifted to
    // centre afterwards.
    turn.rotate(angle);
    placement.corners = turn.map(corners);
    Q_UNUSED(canvas);
    return placement;
}

} // namespace

// Each Category value once, with noCode last rather than in enum order.
std::vector<Category> allCategories()
{
    return {Category::clean,    Category::smallModules, Category::rotation, Category::perspective, Category::blur,
            Category::noise,    Category::lowContrast,  Category::inverted, Category::damage,      Category::jpeg,
            Category::busy,     Category::twoCodes,     Category::latin1,   Category::shiftJIS,    Category::gs1,
            Category::binaryPayload, Category::noCode};
}

const char *nameOf(Category category)
{
    switch (category) {
    case Category::clean: return "clean";
    case Category::smallModules: return "small modules";
    case Category::rotation: return "rotation";
    case Category::perspective: return "perspective";
    case Category::blur: return "blur";
    case Category::noise: return "noise";
    case Category::lowContrast: return "low contrast, uneven light";
    case Category::inverted: return "inverted";
    case Category::damage: return "damage";
    case Category::jpeg: return "strong JPEG";
    case Category::busy: return "busy background";
    case Category::twoCodes: return "two codes";
    case Category::noCode: return "no code";
    case Category::latin1: return "ISO-8859-1, no ECI";
    case Category::shiftJIS: return "Shift_JIS, no ECI";
    case Category::gs1: return "GS1";
    case Category::binaryPayload: return "binary payload";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

double Random::uniform(double low, double high)
{
    // The top 53 bits of a 64-bit draw, scaled by 2^−53, give a fraction in [0, 1), so high itself
    // is never returned.
    return low + (high - low) * double(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::integer(int low, int high)
{
    // Both ends are included: the draw modulo the range's size is the offset from low. The
    // function expects high ≥ low.
    return low + int(m_engine() % quint64(high - low + 1));
}

double Random::normal()
{
    // Box-Muller, so that the set is the same with every standard library.
    const double u = std::max(uniform(0, 1), 1e-12), v = uniform(0, 1);
    // u is kept above zero so that the logarithm stays finite; each call uses two uniforms and
    // returns one normal.
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

Code makeCode(const QString &text, Level level, bool declared)
{
    // Any std::exception from the writer yields an empty Code of size 0, which callers take as
    // "does not fit" and retry.
    try {
        const QByteArray utf8 = text.toUtf8();
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // No margin: the quiet zone comes from Placement when the code is drawn.
        writer.setEccLevel(eccOf(level)).setMargin(0);
        if (declared)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        const ZXing::BitMatrix matrix =
            declared ? writer.encode(utf8.toStdString(), 0, 0) : writer.encode(asLatin1(utf8), 0, 0);
        return codeOf(matrix, text);
    } catch (const std::exception &) {
        return {};
    }
}

Code makeCodeOfBytes(const QByteArray &bytes, Level level)
{
    try {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setEccLevel(eccOf(level))
                                            .setMargin(0)
                                            .encode(asLatin1(bytes), 0, 0);
        return codeOf(matrix, QString());
    } catch (const std::exception &) {
        return {};
    }
}

Code makeCodeOfSegments(const std::vector<Segment> &segments, Level level, const QString &text)
{
    Code code;
    code.text = text;
    // writeSegments receives the level as 0 to 3 and code.size by reference; makeScene retries
    // while size stays 0.
    code.modules = writeSegments(segments, int(level), code.size);
    return code;
}

QImage blankCanvas(QSize size, int grey)
{
    QImage canvas(size, QImage::Format_Grayscale8);
    canvas.fill(qRgb(grey, grey, grey));
    return canvas;
}

void drawCode(QImage &canvas, const Code &code, const Placement &placement)
{
    const int span = code.size + 2 * placement.quietZone;
    QTransform toCanvas;
    QPolygonF square;
    square << QPointF(0, 0) << QPointF(span, 0) << QPointF(span, span) << QPointF(0, span);
    // Maps the span-by-span module square onto the placement's corners, perspective included; if
    // no such mapping exists, the canvas is left as it was.
    if (!QTransform::quadToQuad(square, placement.corners, toCanvas))
        return;
    // Rows of dark runs, each a little taller than a module so that anti-aliased edges leave no seams.
    QPainterPath dark;
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size;) {
            if (!code.dark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < code.size && code.dark(end, y))
                ++end;
            // One rect per horizontal run; e.g. with a quiet zone of 4, dark modules 3 to 5 in row
            // 2 become a rect at x 7 and y 5.98, 3 wide and 1.04 tall.
            dark.addRect(QRectF(placement.quietZone + x, placement.quietZone + y - 0.02, end - x, 1.04));
            x = end;
        }
    }
    // Anti-aliased module edges come out as intermediate greys after the conversion back.
    QImage colour = canvas.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&colour);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toCanvas);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(placement.paper, placement.paper, placement.paper));
    // The paper square covers the quiet zone too, and the dark path is painted over it.
    painter.drawRect(QRectF(0, 0, span, span));
    painter.setBrush(QColor(placement.ink, placement.ink, placement.ink));
    painter.drawPath(dark);
    painter.end();
    canvas = colour.convertToFormat(QImage::Format_Grayscale8);
}

Placement centred(QSize canvas, const Code &code, double moduleSize, double angle)
{
    // A fixed-seed generator with tilt 0 gives zero jitter and leaves the caller's Random
    // untouched.
    Random still(0);
    return placeOn(canvas, code, moduleSize, angle, 0, still, QPointF(canvas.width() / 2.0, canvas.height() / 2.0));
}

QImage onPaper(const Code &code, int moduleSize)
{
    // code.size + 16 modules a side: the placement's 4-module quiet zone plus 4 blank modules on
    // each side give 8 modules of white.
    const QSize size((code.size + 16) * moduleSize, (code.size + 16) * moduleSize);
    QImage image = blankCanvas(size, 255);
    Placement placement = centred(size, code, moduleSize, 0);
    placement.ink = 0;
    placement.paper = 255;
    drawCode(image, code, placement);
    return image;
}

void gaussianBlur(QImage &gray, double sigma)
{
    // A sigma of 0 or less leaves the image as it is; with cv::Size(0, 0), OpenCV derives the
    // kernel size from sigma.
    if (sigma <= 0)
        return;
    cv::Mat image = matOf(gray);
    cv::GaussianBlur(image, image, cv::Size(0, 0), sigma);
}

void addNoise(QImage &gray, double sigma, Random &random)
{
    // One normal, and so two uniforms, per pixel, so the image size shifts every later draw of the
    // same Random.
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            row[x] = uchar(std::clamp(int(std::lround(row[x] + sigma * random.normal())), 0, 255));
    }
}

void jpegRoundTrip(QImage &gray, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded to memory only; decoding may give another format, hence the conversion back to
    // Grayscale8.
    gray.save(&buffer, "JPG", quality);
    gray = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_Grayscale8);
}

QString randomText(Random &random)
{
    // Seven kinds, each equally likely; a draw of 6 takes the short-words default.
    switch (random.integer(0, 6)) {
    case 0:
        // Host names are lower-cased; path and query keep mixed case.
        return QStringLiteral("https://%1.example/%2?id=%3").arg(token(random, 6).toLower(), token(random, 8),
                                                                  token(random, random.integer(4, 30)));
    case 1:
        return QStringLiteral("http://%1.example.org/%2").arg(token(random, 4).toLower(), words(random, 2).replace(' ', '/'));
    case 2:
        return words(random, random.integer(30, 110)) + QStringLiteral(".");
    case 3: {
        QStringList parts;
        // One to three lines from otherScripts joined by spaces; a line may repeat.
        for (int i = random.integer(1, 3); i > 0; --i)
            parts.append(QString::fromUtf8(otherScripts[random.integer(0, int(std::size(otherScripts)) - 1)]));
        return parts.join(QLatin1Char(' '));
    }
    case 4:
        return QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nN:%1;%2\nFN:%2 %1\nORG:%3\nTEL;TYPE=cell:+%4\n"
                              "EMAIL:%5@example.com\nURL:https://%6.example\nEND:VCARD")
            .arg(token(random, 7), token(random, 5), words(random, 2))
            .arg(random.integer(100000000, 999999999))
            .arg(token(random, 6).toLower(), token(random, 5).toLower());
    case 5:
        return QStringLiteral("WIFI:T:WPA;S:%1;P:%2;;").arg(words(random, 2), token(random, random.integer(8, 24)));
    default:
        return words(random, random.integer(1, 4));
    }
}

namespace {

// Draws a fresh text and level until one fits. An ECI is declared for half the non-ASCII texts and
// never for ASCII ones.
Code randomCode(Random &random)
{
    for (;;) {
        const QString text = randomText(random);
        const auto level = Level(random.integer(0, 3));
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        Code code = makeCode(text, level, !ascii && random.chance(0.5));
        if (code.size > 0)
            return code;
    }
}

// Returns the payload generator of a character-set category and nullptr for any other; makeScene
// uses that null as its test.
Payload (*payloadFor(Category category))(Random &)
{
    switch (category) {
    case Category::latin1: return latin1Payload;
    case Category::shiftJIS: return shiftJISPayload;
    case Category::gs1: return gs1Payload;
    case Category::binaryPayload: return binaryPayload;
    default: return nullptr;
    }
}

// Categories not listed, such as clean, lowContrast, inverted, busy, damage and twoCodes, keep the
// defaults; lowContrast, inverted and blur get their further effects in makeScene.
Conditions conditionsFor(Category category)
{
    Conditions c;
    switch (category) {
    case Category::smallModules:
        c.moduleLow = 1.7;
        c.moduleHigh = 2.6;
        c.blurLow = 0.2;
        c.blurHigh = 0.45;
        break;
    case Category::rotation:
        c.angle = 180;
        break;
    case Category::perspective:
        c.tilt = 0.16;
        c.moduleLow = 4;
        c.moduleHigh = 9;
        break;
    case Category::blur:
        c.moduleLow = 4;
        c.moduleHigh = 9;
        break;
    case Category::noise:
        c.noiseLow = 25;
        c.noiseHigh = 55;
        c.moduleLow = 3.5;
        break;
    case Category::jpeg:
        c.qualityLow = 4;
        c.qualityHigh = 15;
        c.moduleLow = 3.5;
        break;
    default:
        break;
    }
    return c;
}

// Every scene ends with blur, noise and a JPEG round trip, in that order, so the compression acts
// on the noisy picture.
void finish(QImage &image, const Conditions &c, Random &random)
{
    gaussianBlur(image, random.uniform(c.blurLow, c.blurHigh));
    addNoise(image, random.uniform(c.noiseLow, c.noiseHigh), random);
    jpegRoundTrip(image, random.integer(c.qualityLow, c.qualityHigh));
}

// Blotches within what the code's error correction mends: a share of its area at most a third of what its level
// restores, off the finder patterns.
void damage(Code &code, Random &random, Level level)
{
    // Share of the area each level restores, indexed L to H.
    static const double restores[] = {0.07, 0.15, 0.25, 0.30};
    // Example: level M on a 25-module code with a factor of 0.2 gives share 0.03, area int(0.03 ·
    // 625) = 18 and side int(√18) = 4, raised to at least 2.
    const double share = restores[int(level)] * random.uniform(0.15, 0.35);
    const int area = int(share * code.size * code.size);
    const int side = std::max(2, int(std::sqrt(double(area))));
    const bool ink = random.chance(0.5);
    // Tries up to 50 positions inside the code; if every one is rejected, the code stays
    // undamaged.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int x0 = random.integer(0, code.size - side), y0 = random.integer(0, code.size - side);
        const auto inFinder = [&](int x, int y) {
            // The three 9-by-9 corner regions around the finder patterns; only the square's four
            // corners are tested against them.
            return (x < 9 && y < 9) || (x >= code.size - 9 && y < 9) || (x < 9 && y >= code.size - 9);
        };
        if (inFinder(x0, y0) || inFinder(x0 + side - 1, y0) || inFinder(x0, y0 + side - 1) ||
            inFinder(x0 + side - 1, y0 + side - 1))
            continue;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                code.modules[size_t(y) * size_t(code.size) + size_t(x)] = ink;
        return;
    }
}

} // namespace

// Builds one scene: chooses a look, makes the code, sizes the canvas, draws, then applies the
// look's effects and finish. texts ends up with one entry per drawn code, except for
// binaryPayload.
Scene makeScene(Category category, Random &random)
{
    Scene scene{category, {}, {}};
    const auto payload = payloadFor(category);
    // A code of the character set categories is photographed as any other, under another category's conditions.
    static const Category looks[] = {Category::clean, Category::smallModules, Category::rotation,
                                     Category::perspective, Category::blur, Category::noise, Category::lowContrast,
                                     Category::inverted, Category::jpeg, Category::busy};
    // A character-set category takes one of ten looks at random; every other category is its own
    // look.
    const Category look = payload ? looks[random.integer(0, int(std::size(looks)) - 1)] : category;
    const Conditions c = conditionsFor(look);
    Code code;
    // The level is drawn once; after a failed encode it drops to L, the level with the most room,
    // for the next try.
    Level level = Level(random.integer(0, 3));
    if (category == Category::damage) {
        // Each try draws a new text, and unlike randomCode it never declares an ECI.
        for (;;) {
            const QString text = randomText(random);
            code = makeCode(text, level, false);
            if (code.size > 0)
                break;
            level = Level::L;
        }
        damage(code, random, level);
    } else if (payload) {
        // Each try builds a new payload rather than re-encoding the old one.
        while (code.size == 0) {
            const Payload made = payload(random);
            code = makeCodeOfSegments(made.segments, level, made.text);
            level = Level::L;
        }
    } else if (category != Category::noCode) {
        code = randomCode(random);
    }

    double moduleSize = random.uniform(c.moduleLow, c.moduleHigh);
    // reference counts the modules across the code plus its two 4-module quiet zones; e.g. a
    // 25-module code gives 33.
    const double reference = code.size > 0 ? code.size + 8 : 41;
    // A large code in a small picture is filmed from further away.
    moduleSize = std::min(moduleSize, 1400.0 / reference);
    // The cap keeps codeSide at 1400 pixels at most, under canvasFor's 1500 ceiling; e.g. a
    // 177-module code gets at most 1400 / 185 ≈ 7.6 pixels a module.
    const double codeSide = moduleSize * reference;
    // Two codes ask for a canvas as for one code 2.2 times as large; the result is then widened to
    // at least 2.4 code sides by 1.3.
    QSize size = canvasFor(category == Category::twoCodes ? codeSide * 2.2 : codeSide, random);
    if (category == Category::twoCodes)
        size = QSize(std::max(size.width(), int(codeSide * 2.4)), std::max(size.height(), int(codeSide * 1.3)));

    const int background = random.integer(90, 200);
    scene.image = blankCanvas(size, background);
    // noCode always gets the busy background, so a picture without a code still holds code-like
    // texture.
    if (look == Category::busy || category == Category::noCode)
        busyBackground(scene.image, random);

    // Draws one code with its own angle, tilt, ink and paper, and records its text as an expected
    // reading.
    const auto place = [&](const Code &placed, QPointF centre) {
        Placement placement = placeOn(size, placed, moduleSize, random.uniform(-c.angle, c.angle), c.tilt, random,
                                      centre);
        placement.ink = random.integer(c.inkLow, c.inkHigh);
        placement.paper = random.integer(c.paperLow, c.paperHigh);
        // Low contrast: ink from 70 to 130 and paper 35 to 70 greys lighter, so paper stays at 200
        // or below.
        if (look == Category::lowContrast) {
            placement.ink = random.integer(70, 130);
            placement.paper = placement.ink + random.integer(35, 70);
        }
        drawCode(scene.image, placed, placement);
        scene.texts.append(placed.text);
    };
    // The centre moves by up to 10% of the room left beside the code on each axis.
    const QPointF middle(size.width() / 2.0 + random.uniform(-0.1, 0.1) * (size.width() - codeSide),
                         size.height() / 2.0 + random.uniform(-0.1, 0.1) * (size.height() - codeSide));
    if (category == Category::twoCodes) {
        const Code second = randomCode(random);
        // Centres 1.2 code sides apart leave about a fifth of a code side between the two codes,
        // before rotation and tilt.
        const double gap = codeSide * 0.6;
        place(code, QPointF(size.width() / 2.0 - gap, size.height() / 2.0));
        place(second, QPointF(size.width() / 2.0 + gap, size.height() / 2.0));
    } else if (code.size > 0) {
        place(code, middle);
    }
    // place appended the binary code's empty text; clearing leaves the list empty, meaning that no
    // reading is right.
    if (category == Category::binaryPayload)
        scene.texts.clear();
    // Darkens the whole picture, background included, down to a floor of 0.35 to 0.7.
    if (look == Category::lowContrast)
        unevenLight(scene.image, random, random.uniform(0.35, 0.7));
    // Inverting after drawing flips code and background alike, so the dark modules turn light.
    if (look == Category::inverted)
        scene.image.invertPixels();
    // Blur of 0.2 to 0.4 of a module, on top of finish's own blur.
    if (look == Category::blur)
        gaussianBlur(scene.image, moduleSize * random.uniform(0.2, 0.4));
    // Three in ten pictures without a code get extra noise, with sigma 10 to 60.
    if (category == Category::noCode && random.chance(0.3))
        addNoise(scene.image, random.uniform(10, 60), random);
    finish(scene.image, c, random);
    return scene;
}

} // namespace scenes

#pragma once

// Photos of QR codes as a phone camera takes them, made from a seed: the reading benchmark's set and the reading
// tests' images. Nothing here is checked in as an image.

#include "CodeWriter.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace scenes {

enum class Category {
    clean,
    smallModules,
    rotation,
    perspective,
    blur,
    noise,
    lowContrast, // low contrast and uneven light
    inverted,
    damage,      // within the error correction
    jpeg,
    busy,
    twoCodes,
    noCode,
    // Texts as codes in the wild carry them: no ECI, so a reader has to tell the character set.
    latin1,        // ISO-8859-1, accented Latin with CR LF line ends
    shiftJIS,      // Japanese with a link, in byte or Kanji mode
    gs1,           // GS1 element strings, FNC1 in first position
    binaryPayload, // bytes that are no text: a reader must give nothing
};

std::vector<Category> allCategories();
const char *nameOf(Category category);

class Random {
public:
    explicit Random(quint64 seed) : m_engine(seed) {}
    double uniform(double low, double high);
    int integer(int low, int high); // both included
    bool chance(double probability) { return uniform(0, 1) < probability; }
    double normal();
    quint64 next() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

enum class Level { L, M, Q, H };

// The modules of a code, true for dark, without quiet zone.
struct Code {
    QString text;
    int size = 0;
    std::vector<bool> modules;
    bool dark(int x, int y) const { return modules[size_t(y) * size_t(size) + size_t(x)]; }
};

// With `declared`, the bytes are marked UTF-8 (an ECI); without, they are UTF-8 bytes as most generators write them.
// An empty code when the text does not fit.
Code makeCode(const QString &text, Level level, bool declared);
// Raw bytes in byte mode without any character set: binary payloads and legacy texts.
Code makeCodeOfBytes(const QByteArray &bytes, Level level);
// A code of the segments given, GS1 and Kanji mode included (CodeWriter.h), whose text is `text`.
Code makeCodeOfSegments(const std::vector<Segment> &segments, Level level, const QString &text);

// How a code sits in a picture.
struct Placement {
    QPolygonF corners;     // where the code's outer corners (quiet zone included) land, clockwise from top left
    int quietZone = 4;     // modules
    int ink = 20;          // grey of the dark modules
    int paper = 235;       // grey of the light ones
};

// Gray pictures.
QImage blankCanvas(QSize size, int grey);
void drawCode(QImage &canvas, const Code &code, const Placement &placement);
// A code printed black on white, upright, with a quiet zone of 8 modules.
QImage onPaper(const Code &code, int moduleSize);
// A square placement of the given module size, centred, turned by angle degrees.
Placement centred(QSize canvas, const Code &code, double moduleSize, double angle);
void gaussianBlur(QImage &gray, double sigma);
void addNoise(QImage &gray, double sigma, Random &random);
void jpegRoundTrip(QImage &gray, int quality);

// A random text of one of the kinds codes carry: links, long texts, other scripts, contacts, Wi-Fi settings.
QString randomText(Random &random);

struct Scene {
    Category category;
    QImage image;       // 8-bit grey
    QStringList texts;  // what a reader may rightly give; empty for a picture without a code or a binary payload
};

Scene makeScene(Category category, Random &random);

} // namespace scenes

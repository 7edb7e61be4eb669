/*
 * Tests the reading cascade behind QRToolkit, in which a picture passes through read steps that
 * combine as flags. The pictures come from the scenes generators. benchmarkScene() replays the
 * reading benchmark's random sequence, while photographed(), speckled() and soft() build a code on
 * a grey ground and degrade it. The tests show that each still-image step alone reads some
 * picture, that degenerate sizes give nothing, that readFromFrame() runs fewer steps than
 * readFrom(), and that text is returned for the same ZXing content types whichever path reads it.
 */
#include "common/qr/QRToolkit.h"
#include "common/qr/ReadCascade.h"
#include "scenes/CodePayloads.h"
#include "scenes/CodeScenes.h"

#include <QStringEncoder>

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using WendricCommon::QRToolkit;
using WendricCommon::ReadStep;
using WendricCommon::readWithSteps;
using WendricCommon::stillImageSteps;

namespace {

// The reading benchmark's picture `index` of a category (build/bin/bench_reading --explain lists what reads each).
scenes::Scene benchmarkScene(scenes::Category category, int index)
{
    // The category offsets the seed, so each category has its own sequence independent of the
    // others.
    constexpr quint64 benchmarkSeed = 20261214;
    scenes::Random random(benchmarkSeed + quint64(category) * 1000003);
    scenes::Scene scene;
    // Every earlier scene is drawn and discarded, so the generator reaches the state it had for
    // picture index.
    for (int i = 0; i <= index; ++i)
        scene = scenes::makeScene(category, random);
    return scene;
}

// A code of 4-pixel modules at a slight angle on a grey ground, as a camera frames it.
QImage photographed(const QString &text, int ink, int paper)
{
    const scenes::Code code = scenes::makeCode(text, scenes::Level::M, false);
    const QSize size(640, 480);
    QImage image = scenes::blankCanvas(size, 128);
    scenes::Placement placement = scenes::centred(size, code, 4, 7);
    // ink and paper are overridden with the caller's grey levels.
    placement.ink = ink;
    placement.paper = paper;
    scenes::drawCode(image, code, placement);
    return image;
}

const QString menuLink = QStringLiteral("https://example.com/menu?table=12");

// A tenth of the pixels black or white at random: a worn sensor, or a code printed on rough paper.
QImage speckled()
{
    QImage image = photographed(menuLink, 40, 220);
    scenes::Random random(42);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (random.chance(0.1))
                row[x] = random.chance(0.5) ? 0 : 255;
    }
    return image;
}

// Out of focus by half a module.
QImage soft()
{
    QImage image = photographed(menuLink, 38, 218);
    scenes::gaussianBlur(image, 2);
    scenes::Random random(42);
    // Light noise after the blur, seeded as in speckled(), keeps the picture the same on every
    // run.
    scenes::addNoise(image, 2, random);
    return image;
}

TEST(ReadCascade, EachStepReadsWhatNoOtherStepReads)
{
    const scenes::Scene noisy = benchmarkScene(scenes::Category::noise, 3);
    const scenes::Scene tiny = benchmarkScene(scenes::Category::smallModules, 21);
    const struct {
        const char *name;
        ReadStep step;
        QImage image;
        QString text;
    } cases[] = {
        {"speckled", ReadStep::binarized, speckled(), menuLink},
        {"out of focus", ReadStep::sharpened, soft(), menuLink},
        {"strong noise", ReadStep::stretched, noisy.image, noisy.texts.value(0)},
        {"modules of two pixels", ReadStep::zbar, tiny.image, tiny.texts.value(0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QRToolkit::readFrom(c.image), c.text);
        // Removing just this one step from the still-image set must leave the picture unread,
        // while the full cascade above reads it.
        EXPECT_EQ(readWithSteps(c.image, stillImageSteps & ~WendricCommon::ReadSteps(c.step)), std::nullopt);
    }
}

TEST(ReadCascade, PicturesOfAnyShapeGiveNothingWithoutACode)
{
    // Lines thinner than the factor a large picture is reduced by, and pictures smaller than a filter's window.
    for (const QSize size : {QSize(1, 7000), QSize(6500, 2), QSize(1, 1), QSize(2, 3), QSize(5000, 5)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        // Each blank canvas must give no value, whatever its shape.
        EXPECT_EQ(QRToolkit::readFrom(scenes::blankCanvas(size, 200)), std::nullopt);
    }
}

TEST(ReadCascade, TheCameraTakesOnlyTheCheapSteps)
{
    // Readable by the binarizing step, which the camera has, and by the stretching step, which it has not.
    EXPECT_EQ(QRToolkit::readFromFrame(speckled()), menuLink);
    const scenes::Scene stretched = benchmarkScene(scenes::Category::noise, 3);
    EXPECT_EQ(QRToolkit::readFromFrame(stretched.image), std::nullopt);
    EXPECT_EQ(QRToolkit::readFrom(stretched.image), stretched.texts.front());
}

std::optional<ZXing::ContentType> zxingContentType(const QImage &gray)
{
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    // ZXing's own content type serves as the reference classification; no value means ZXing found
    // no QR code.
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    return result.contentType();
}

TEST(ReadCascade, TheTextFollowsZXingsContentTypeWithEitherDecoder)
{
    using scenes::Segment;
    using Type = ZXing::ContentType;
    const QString latin1 = QStringLiteral("Café crème\r\nÀ bientôt, chère Amélie");
    const QString japanese = QStringLiteral("本日のおすすめメニュー\r\nhttps://example.jp/menu");
    // The Shift_JIS bytes are produced once and reused by the plain byte, Kanji-mode and ECI
    // cases.
    const QByteArray shiftJIS = QStringEncoder("Shift_JIS").encode(japanese);
    const QString other = QStringLiteral("Привет, мир – 日本語");
    // Adjacent literals are joined at compile time; the split after \x1d stops the escape from
    // taking 21 as further hex digits.
    const QString gs1 = QStringLiteral("0109501101530003" "17250101" "10AB-12\x1d" "21XYZ");
    // The length is given because the bytes contain zeros, and a plain literal would end the array
    // at the first one.
    const QByteArray binary("PK\x03\x04\x14\0\x08\0binary", 14);
    const struct {
        const char *name;
        std::vector<Segment> segments;
        Type type;
        std::optional<QString> text;
    } cases[] = {
        {"ISO-8859-1 without ECI", {{Segment::bytes, latin1.toLatin1()}}, Type::Text, latin1},
        {"ISO-8859-1, ECI 3", {{Segment::eci, {}, 3}, {Segment::bytes, latin1.toLatin1()}}, Type::Text, latin1},
        {"Shift_JIS without ECI", {{Segment::bytes, shiftJIS}}, Type::Text, japanese},
        {"Shift_JIS in Kanji mode", scenes::kanjiAndByteSegments(shiftJIS), Type::Text, japanese},
        {"Shift_JIS, ECI 20", {{Segment::eci, {}, 20}, {Segment::bytes, shiftJIS}}, Type::Text, japanese},
        {"UTF-8 without ECI", {{Segment::bytes, other.toUtf8()}}, Type::Text, other},
        {"UTF-8, ECI 26", {{Segment::eci, {}, 26}, {Segment::bytes, other.toUtf8()}}, Type::Text, other},
        {"GS1 in byte mode", {{Segment::gs1, {}}, {Segment::bytes, gs1.toLatin1()}}, Type::GS1, gs1},
        {"GS1, % for the separator",
         {{Segment::gs1, {}}, {Segment::numeric, "010950110153000317250101"}, {Segment::alphanumeric, "10AB-12%21XYZ"}},
         Type::GS1, gs1},
        {"ISO 15434", {{Segment::bytes, "[)>\x1e" "06\x1dP12345\x1dQ4\x1e\x04"}}, Type::ISO15434,
         QStringLiteral("[)>\x1e" "06\x1dP12345\x1dQ4\x1e\x04")},
        {"binary", {{Segment::bytes, binary}}, Type::Binary, std::nullopt},
        {"binary, ECI 899", {{Segment::eci, {}, 899}, {Segment::bytes, binary}}, Type::Binary, std::nullopt},
        {"text bytes, ECI 899", {{Segment::eci, {}, 899}, {Segment::bytes, "hello"}}, Type::Binary, std::nullopt},
        {"text and binary", {{Segment::bytes, "hello"}, {Segment::eci, {}, 899}, {Segment::bytes, binary}}, Type::Mixed,
         std::nullopt},
        {"an ECI unknown to zxing-cpp", {{Segment::eci, {}, 900}, {Segment::bytes, "hello"}}, Type::UnknownECI,
         std::nullopt},
    };
    // In these cases, text is expected for the Text, GS1 and ISO15434 content types, and no value
    // for Binary, Mixed and UnknownECI.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's segments are encoded at level M and drawn with onPaper. The picture is then
        // read four ways, and the last three must agree: ZXing for the type, then readFrom,
        // readFromFrame, and readWithSteps with only the zbar step.
        const QImage image = scenes::onPaper(scenes::makeCodeOfSegments(c.segments, scenes::Level::M, {}), 4);
        EXPECT_EQ(zxingContentType(image), c.type);
        EXPECT_EQ(QRToolkit::readFrom(image), c.text);
        EXPECT_EQ(QRToolkit::readFromFrame(image), c.text);
        EXPECT_EQ(readWithSteps(image, ReadStep::zbar), c.text);
    }
}

} // namespace

#include "common/qr/QRToolkit.h"
#include "common/qr/ReadCascade.h"
#include "scenes/CodeScenes.h"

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
    constexpr quint64 benchmarkSeed = 20261214;
    scenes::Random random(benchmarkSeed + quint64(category) * 1000003);
    scenes::Scene scene;
    for (int i = 0; i <= index; ++i)
        scene = scenes::makeScene(category, random);
    return scene;
}

QImage onPaper(const scenes::Code &code, int moduleSize)
{
    const QSize size((code.size + 16) * moduleSize, (code.size + 16) * moduleSize);
    QImage image = scenes::blankCanvas(size, 255);
    scenes::Placement placement = scenes::centred(size, code, moduleSize, 0);
    placement.ink = 0;
    placement.paper = 255;
    scenes::drawCode(image, code, placement);
    return image;
}

// A code of 4-pixel modules at a slight angle on a grey ground, as a camera frames it.
QImage photographed(const QString &text, int ink, int paper)
{
    const scenes::Code code = scenes::makeCode(text, scenes::Level::M, false);
    const QSize size(640, 480);
    QImage image = scenes::blankCanvas(size, 128);
    scenes::Placement placement = scenes::centred(size, code, 4, 7);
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
    scenes::addNoise(image, 2, random);
    return image;
}

std::optional<std::string> plainZXingText(const QImage &gray)
{
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    return result.text();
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
        EXPECT_EQ(readWithSteps(c.image, stillImageSteps & ~WendricCommon::ReadSteps(c.step)), std::nullopt);
    }
}

TEST(ReadCascade, PicturesOfAnyShapeGiveNothingWithoutACode)
{
    // Lines thinner than the factor a large picture is reduced by, and pictures smaller than a filter's window.
    for (const QSize size : {QSize(1, 7000), QSize(6500, 2), QSize(1, 1), QSize(2, 3), QSize(5000, 5)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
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

TEST(ReadCascade, TextIsTakenOnlyAsUTF8AndABinaryPayloadGivesNothing)
{
    const QString text = QStringLiteral("Привет, мир – 日本語");
    const scenes::Code declared = scenes::makeCode(text, scenes::Level::M, true);
    const scenes::Code undeclared = scenes::makeCode(text, scenes::Level::M, false);
    EXPECT_EQ(QRToolkit::readFrom(onPaper(declared, 4)), text);
    EXPECT_EQ(QRToolkit::readFrom(onPaper(undeclared, 4)), text);

    // zxing-cpp would guess Latin-1 for these bytes and give "café"; the code does not say so.
    const QImage legacy = onPaper(scenes::makeCodeOfBytes("caf\xe9", scenes::Level::M), 4);
    EXPECT_EQ(plainZXingText(legacy), "café");
    EXPECT_EQ(QRToolkit::readFrom(legacy), std::nullopt);

    const QImage binary =
        onPaper(scenes::makeCodeOfBytes(QByteArray("PK\x03\x04\0\0\x08\0binary", 14), scenes::Level::M), 4);
    ASSERT_TRUE(plainZXingText(binary));
    EXPECT_EQ(QRToolkit::readFrom(binary), std::nullopt);
    EXPECT_EQ(QRToolkit::readFromFrame(binary), std::nullopt);
}

} // namespace

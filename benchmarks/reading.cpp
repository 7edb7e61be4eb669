// How well codes read: a set of generated photos (fixed seed, nothing stored), read by our reader beside plain
// zxing-cpp and plain ZBar; per category the share read, wrong texts, false positives (a text from a picture without
// a code or from a binary payload) and the median and 95th percentile time. Then the camera path's frames per second at 1280 x 720 and a 48-megapixel photo without a code.
// Runs on one core.   Run: build/bin/bench_reading [--per-category N] [--seed S] [--explain]

// Before anything of zxing-cpp, whose error macros clash with ZBar's C++ classes.
#include <zbar.h>

#include "common/qr/QRToolkit.h"
#include "common/qr/ReadCascade.h"
#include "scenes/CodeScenes.h"

#include <QGuiApplication>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using Reader = std::function<std::optional<QString>(const QImage &)>;
using Clock = std::chrono::steady_clock;

// Baseline reader: zxing-cpp on a grey copy, QR only, with try-harder and rotation, returning the
// first valid result's text.
std::optional<QString> plainZXing(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Qt pads each scan line to a multiple of four bytes, so bytesPerLine is passed as the row
    // stride instead of assuming width bytes per row.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true).setTryRotate(true);
    // Only results that decoded are taken, and the loop returns on the first, so later codes in
    // the image are passed over.
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            return QString::fromStdString(result.text());
    return std::nullopt;
}

// Baseline reader: ZBar with every symbology disabled and then QR enabled, returning the first QR
// symbol's data decoded as UTF-8.
std::optional<QString> plainZBar(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Y800 data holds exactly width bytes per row, so rows are copied out of Qt's padded lines
    // into a packed buffer; a 1001-pixel-wide image has 1004-byte lines in Qt but 1001 here.
    QByteArray pixels(qsizetype(gray.width()) * gray.height(), Qt::Uninitialized);
    for (int y = 0; y < gray.height(); ++y)
        std::memcpy(pixels.data() + qsizetype(y) * gray.width(), gray.constScanLine(y), size_t(gray.width()));
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t *zimage = zbar::zbar_image_create();
    zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zimage, unsigned(gray.width()), unsigned(gray.height()));
    // The null cleanup handler leaves the buffer to the QByteArray, which lives until after
    // zbar_image_destroy below.
    zbar::zbar_image_set_data(zimage, pixels.constData(), ulong(pixels.size()), nullptr);
    std::optional<QString> text;
    // zbar_scan_image returns the number of symbols found, so anything above zero means at least
    // one symbol to look through.
    if (zbar::zbar_scan_image(scanner, zimage) > 0) {
        for (auto *symbol = zbar::zbar_image_first_symbol(zimage); symbol; symbol = zbar::zbar_symbol_next(symbol)) {
            if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_QRCODE) {
                text = QString::fromUtf8(zbar::zbar_symbol_get_data(symbol),
                                         qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
                break;
            }
        }
    }
    zbar::zbar_image_destroy(zimage);
    zbar::zbar_image_scanner_destroy(scanner);
    return text;
}

// Per-reader counts for one category, or merged over several: every image adds a time, and a
// returned text is sorted into read, wrong or false positive.
struct Tally {
    int images = 0, read = 0, wrong = 0, falsePositives = 0;
    std::vector<double> milliseconds;

    void add(const scenes::Scene &scene, const std::optional<QString> &text, double ms)
    {
        ++images;
        milliseconds.push_back(ms);
        // No text counts as neither read nor wrong; the image still adds to images and its time to
        // the percentiles.
        if (!text)
            return;
        // A scene without expected texts has no code, so any text at all is a false positive;
        // otherwise a text must match one of the scene's texts to count as read.
        if (scene.texts.isEmpty())
            ++falsePositives;
        else if (scene.texts.contains(*text))
            ++read;
        else
            ++wrong;
    }
    void merge(const Tally &other)
    {
        images += other.images;
        read += other.read;
        wrong += other.wrong;
        falsePositives += other.falsePositives;
        // Times are concatenated, so percentiles over a total come from all the samples rather
        // than from the categories' own percentiles.
        milliseconds.insert(milliseconds.end(), other.milliseconds.begin(), other.milliseconds.end());
    }
};

// Nearest rank with the fractional rank rounded; empty input gives 0. With four values and share
// 0.5 the index is size_t(0.5 * 3 + 0.5) = 2, the upper middle value, not the mean of the two
// middle ones.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

// Wall time in milliseconds of one call, including any conversion the reader does itself; the read
// text goes out through text.
double timed(const Reader &reader, const QImage &image, std::optional<QString> &text)
{
    const auto start = Clock::now();
    text = reader(image);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One table cell: for code categories the share read, wrong texts and median and p95 times; for
// the others the false positives in place of the share. std::max(1, images) keeps an empty tally
// at 0.0 % instead of dividing by zero.
std::string cell(const Tally &tally, bool codes)
{
    char text[96];
    if (codes)
        std::snprintf(text, sizeof text, "%5.1f %% | %d | %6.1f | %6.1f", 100.0 * tally.read / std::max(1, tally.images),
                      tally.wrong, percentile(tally.milliseconds, 0.5), percentile(tally.milliseconds, 0.95));
    else
        std::snprintf(text, sizeof text, "%d FP | %d | %6.1f | %6.1f", tally.falsePositives, tally.wrong,
                      percentile(tally.milliseconds, 0.5), percentile(tally.milliseconds, 0.95));
    return text;
}

// Prints, for each scene, what readWithSteps gives at every step: - for nothing, ok for an
// expected text, WRONG otherwise.
void explain(int perCategory, quint64 seed)
{
    using scenes::Category;
    using WendricCommon::ReadStep;
    const std::pair<const char *, ReadStep> steps[] = {{"plain", ReadStep::plain},
                                                       {"binarized", ReadStep::binarized},
                                                       {"sharpened", ReadStep::sharpened},
                                                       {"stretched", ReadStep::stretched},
                                                       {"zbar", ReadStep::zbar}};
    for (const Category category : scenes::allCategories()) {
        // The same per-category seed as the table in main, so for the same --seed the i-th scene
        // here is the i-th scene there.
        scenes::Random random(seed + quint64(category) * 1000003);
        for (int i = 0; i < perCategory; ++i) {
            const scenes::Scene scene = scenes::makeScene(category, random);
            std::printf("%-28s %3d %4dx%-4d:", scenes::nameOf(category), i, scene.image.width(), scene.image.height());
            for (const auto &[name, step] : steps) {
                const auto text = WendricCommon::readWithSteps(scene.image, step);
                std::printf(" %s=%s", name, !text ? "-" : scene.texts.contains(*text) ? "ok" : "WRONG");
            }
            std::printf("\n");
            // Flushed after each scene so progress shows while a slow step runs.
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Line buffering makes each table row appear as soon as it is printed, also when output goes
    // to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication application(argc, argv);
    int perCategory = 40;
    quint64 seed = 20261214;
    bool explaining = false;
    // Unknown arguments are passed over, a flag without a following value is ignored, and a value
    // atoi cannot read gives 0 scenes per category.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--per-category") && i + 1 < argc)
            perCategory = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--large-only"))
            ;
        else if (!std::strcmp(argv[i], "--explain"))
            explaining = true;
    }
    // One core: the figures are per core, and the machine is shared.
    cpu_set_t one;
    CPU_ZERO(&one);
    // Pins the process to the core it happens to be running on at this moment.
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    // --large-only as the first argument leaves no scenes per category, so the table rows are
    // empty and only the camera path and the large photo are measured.
    if (argc > 1 && !std::strcmp(argv[1], "--large-only"))
        perCategory = 0;
    if (explaining) {
        explain(perCategory, seed);
        return 0;
    }

    // The order here fixes the index r into tallies, codeTotals and allTotals, each of which is
    // sized three.
    const std::pair<const char *, Reader> readers[] = {
        {"ours", [](const QImage &image) { return WendricCommon::QRToolkit::readFrom(image); }},
        {"zxing-cpp", plainZXing},
        {"ZBar", plainZBar},
    };
    std::printf("%d images per category, seed %llu; per reader: read | wrong | median ms | p95 ms\n\n", perCategory,
                (unsigned long long)seed);
    std::printf("| category | ours | zxing-cpp | ZBar |\n|---|---|---|---|\n");
    std::vector<Tally> codeTotals(3), allTotals(3);
    for (const scenes::Category category : scenes::allCategories()) {
        scenes::Random random(seed + quint64(category) * 1000003);
        std::vector<Tally> tallies(3);
        for (int i = 0; i < perCategory; ++i) {
            const scenes::Scene scene = scenes::makeScene(category, random);
            // Every reader gets the same scene image, so the columns compare readers on identical
            // pictures.
            for (size_t r = 0; r < std::size(readers); ++r) {
                std::optional<QString> text;
                const double ms = timed(readers[r].second, scene.image, text);
                tallies[r].add(scene, text, ms);
            }
        }
        // Pictures without a code, and codes whose bytes are no text, count what a reader wrongly gives.
        const bool codes = category != scenes::Category::noCode && category != scenes::Category::binaryPayload;
        std::printf("| %s |", scenes::nameOf(category));
        for (size_t r = 0; r < std::size(readers); ++r) {
            std::printf(" %s |", cell(tallies[r], codes).c_str());
            if (codes)
                codeTotals[r].merge(tallies[r]);
            // Every category goes into allTotals, so its timing row and false-positive count
            // include the pictures without a code.
            allTotals[r].merge(tallies[r]);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("| all with a code |");
    for (const Tally &tally : codeTotals)
        std::printf(" %s |", cell(tally, true).c_str());
    // Timing over every image, with the false positives of all categories; the wrong column is
    // left blank.
    std::printf("\n| all, timing |");
    for (const Tally &tally : allTotals)
        std::printf(" %d FP | | %6.1f | %6.1f |", tally.falsePositives, percentile(tally.milliseconds, 0.5),
                    percentile(tally.milliseconds, 0.95));
    std::printf("\n\n");

    // The camera path: frames of 1280 x 720, half with a code.
    scenes::Random random(seed ^ 0xca3e7a);
    std::vector<double> frameMs;
    int frameReads = 0, frameCodes = 0;
    // 200 frames alternating, a code in those with even index, so 100 carry one.
    for (int i = 0; i < 200; ++i) {
        const bool withCode = i % 2 == 0;
        scenes::Code code;
        // Repeats makeCode with a new random text and level until it returns a code of nonzero
        // size.
        while (withCode && code.size == 0)
            code = scenes::makeCode(scenes::randomText(random), scenes::Level(random.integer(0, 3)), false);
        QImage frame = scenes::blankCanvas({1280, 720}, random.integer(60, 200));
        if (withCode) {
            // The third argument is min(8, 600 / (size + 8)): 8 for a code of size 25, about 3.2
            // for one of size 177; the code is turned by up to 20 degrees either way.
            scenes::Placement placement = scenes::centred({1280, 720}, code, std::min(8.0, 600.0 / (code.size + 8)),
                                                          random.uniform(-20, 20));
            scenes::drawCode(frame, code, placement);
        }
        scenes::gaussianBlur(frame, 0.8);
        scenes::addNoise(frame, 4, random);
        std::optional<QString> text;
        frameMs.push_back(timed([](const QImage &image) { return WendricCommon::QRToolkit::readFromFrame(image); },
                                frame, text));
        frameCodes += withCode;
        // A frame counts as read only when it had a code and the text matches; anything read from
        // frames without a code is not counted here.
        frameReads += withCode && text == code.text;
    }
    double total = 0;
    for (const double ms : frameMs)
        total += ms;
    // Frames per second come from the total time: 200 frames in 4000 ms give 50.0 frames/s and a
    // mean of 20.0 ms.
    std::printf("camera path, 1280 x 720 on one core: %.1f frames/s (mean %.1f ms, p95 %.1f ms); %d of %d codes read\n",
                1000.0 * double(frameMs.size()) / total, total / double(frameMs.size()), percentile(frameMs, 0.95),
                frameReads, frameCodes);

    // A 48-megapixel photo without a code.
    QImage photo = scenes::blankCanvas({8000, 6000}, 150);
    // Strong noise and then a blur of 1.5 give a large, textured picture with no code in it.
    scenes::addNoise(photo, 30, random);
    scenes::gaussianBlur(photo, 1.5);
    std::optional<QString> text;
    const double ms = timed([](const QImage &image) { return WendricCommon::QRToolkit::readFrom(image); }, photo, text);
    std::printf("48-megapixel photo without a code: %s in %.0f ms (", text ? "a text (false positive)" : "nothing", ms);
    using WendricCommon::ReadStep;
    // ReadStep{} is the value-initialised step labelled reduction; each step is timed on its own
    // and its result discarded.
    for (const auto &[name, step] : {std::pair{"reduction", ReadStep{}}, {"plain", ReadStep::plain}, {"binarized", ReadStep::binarized},
                                     {"sharpened", ReadStep::sharpened}, {"stretched", ReadStep::stretched},
                                     {"zbar", ReadStep::zbar}}) {
        const auto start = Clock::now();
        WendricCommon::readWithSteps(photo, step);
        std::printf(" %s %.0f ms", name, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf(" each with the reduction)\n");
    return 0;
}

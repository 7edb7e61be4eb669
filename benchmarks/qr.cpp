// QR toolkit timings: generating at the detail screen's size, and reading camera-like frames.
// Run: build/bin/bench_qr   (each benchmark reports its median and 95th percentile over its repetitions)

#include "common/qr/QRToolkit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using WendricCommon::QRToolkit;

namespace {

const QString scannedText = QStringLiteral("https://example.com/menu?table=12&lang=en");

// Nearest-rank 95th percentile with the fractional rank rounded: over the 40 repetitions of
// BM_generateFrom the index is size_t(0.95 * 39 + 0.5) = 37, the third-largest value; as a
// ComputeStatistics function it sees one value per repetition.
double percentile95(const std::vector<double> &values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t index = std::min(sorted.size() - 1, size_t(0.95 * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

// Blurs an 8-bit grey image in place with a box of side 2 * radius + 1, first along rows and then
// along columns; it reads one byte per pixel, so the image must be Format_Grayscale8.
void boxBlur(QImage &gray, int radius)
{
    const int w = gray.width(), h = gray.height();
    // One buffer sized for the longer side serves both passes; each row or column is copied into
    // it first so every average uses values from before the pass, not ones already overwritten.
    std::vector<int> line(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        uchar *row = gray.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = row[x];
        for (int x = 0; x < w; ++x) {
            int sum = 0, count = 0;
            // At the edges the window is cut to the image and count holds how many pixels were
            // summed, so with radius 2 the first pixel averages three values rather than five.
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k, ++count)
                sum += line[k];
            row[x] = uchar(sum / count);
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            line[y] = gray.scanLine(y)[x];
        for (int y = 0; y < h; ++y) {
            int sum = 0, count = 0;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k, ++count)
                sum += line[k];
            gray.scanLine(y)[x] = uchar(sum / count);
        }
    }
}

// A 1280x720 frame as a phone camera sees a printed code: uneven light, clutter, the paper held at an angle and
// in perspective, soft focus and sensor noise.
QImage cameraFrame(const QImage &code, double angle, QPointF centre, double side, unsigned seed)
{
    std::mt19937 random(seed);
    QImage frame(1280, 720, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient light(0, 0, 1280, 720);
    light.setColorAt(0, QColor(150, 140, 130));
    light.setColorAt(1, QColor(70, 65, 60));
    painter.fillRect(frame.rect(), light);
    // coordinate runs to 1280 and is taken modulo 720 for y, so rectangles may start near the
    // right or lower edge and be cut off by the frame.
    std::uniform_int_distribution<int> coordinate(0, 1280), tone(40, 200), extent(20, 160);
    for (int i = 0; i < 25; ++i) {
        const int t = tone(random);
        painter.fillRect(QRect(coordinate(random), coordinate(random) % 720, extent(random), extent(random)),
                         QColor(t, t, t));
    }

    // The paper: darker modules and greyer white than a screen, in perspective.
    QImage paper = code.convertToFormat(QImage::Format_RGB32);
    // Thresholds the code at grey 128 into two paper tones, so the printed contrast is narrower
    // than the generated black and white.
    for (int y = 0; y < paper.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(paper.scanLine(y));
        for (int x = 0; x < paper.width(); ++x)
            row[x] = qGray(row[x]) > 128 ? qRgb(215, 210, 200) : qRgb(45, 45, 50);
    }
    const double half = side / 2;
    // The paper's four corners, each pulled in by a different amount so the sheet looks tilted;
    // they are turned by angle degrees about the origin and then moved to centre.
    QPolygonF target{{-half, -half * 0.92}, {half, -half}, {half * 0.95, half}, {-half * 0.97, half * 0.9}};
    target = QTransform().translate(centre.x(), centre.y()).rotate(angle).map(target);
    QTransform perspective;
    // A QPolygonF made from a rectangle is closed with a fifth point repeating the first, so
    // first(4) keeps just the four corners that quadToQuad maps onto target.
    QTransform::quadToQuad(QPolygonF(QRectF(paper.rect())).first(4), target, perspective);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(perspective);
    painter.drawImage(0, 0, paper);
    painter.end();

    // Blur and noise work on grey values; two passes of radius 2 and then 1 soften more than one
    // box would, without widening the blur much.
    QImage gray = frame.convertToFormat(QImage::Format_Grayscale8);
    boxBlur(gray, 2);
    boxBlur(gray, 1);
    // Noise with a standard deviation of 7 grey levels, clamped to 0..255 so dark and bright
    // pixels do not wrap around in the uchar cast.
    std::normal_distribution<double> noise(0, 7);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            row[x] = uchar(std::clamp(int(row[x] + noise(random)), 0, 255));
    }
    // Back to RGB32 so the reader is given a colour-format image, as a camera frame would be.
    return gray.convertToFormat(QImage::Format_RGB32);
}

const std::vector<QImage> &frames()
{
    // Built once on first use, outside any timed loop, from one 600-pixel code; the six frames
    // differ in angle, position, size and seed.
    static const std::vector<QImage> all = [] {
        const QImage code = *QRToolkit::generateFrom(scannedText, 600);
        return std::vector<QImage>{
            cameraFrame(code, 12, {640, 360}, 330, 1),  cameraFrame(code, -25, {500, 330}, 280, 2),
            cameraFrame(code, 38, {760, 390}, 360, 3),  cameraFrame(code, 65, {640, 360}, 300, 4),
            cameraFrame(code, -8, {420, 400}, 250, 5),  cameraFrame(code, 170, {820, 340}, 320, 6),
        };
    }();
    return all;
}

void BM_generateFrom(benchmark::State &state)
{
    // Argument 0 encodes the scanned text, argument 1 a 1200-character text of one letter, which
    // gives a much larger code.
    const QString text = state.range(0) == 0 ? scannedText : QString(1200, QLatin1Char('q'));
    for (auto _ : state) {
        auto image = QRToolkit::generateFrom(text, 1000);
        benchmark::DoNotOptimize(image);
    }
}
// Five generations per repetition and 40 repetitions; only the aggregates are reported, including
// the p95 from percentile95.
BENCHMARK(BM_generateFrom)
    ->ArgName("longText")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(40)
    ->ComputeStatistics("p95", percentile95)->ReportAggregatesOnly(true);

// One frame per repetition, in turn, so the spread covers the different frames.
void BM_readFrom_cameraFrame(benchmark::State &state)
{
    // The static counter survives from one repetition to the next, so the 60 repetitions cycle
    // through the six frames, each read ten times; Iterations(1) makes each repetition time a
    // single read.
    static size_t next = 0;
    const QImage &frame = frames()[next++ % frames().size()];
    for (auto _ : state) {
        auto text = QRToolkit::readFrom(frame);
        // A wrong or empty read stops the run with an error instead of timing a failed decode as
        // if it had read.
        if (text != scannedText) {
            state.SkipWithError("the frame did not read back");
            break;
        }
    }
}
BENCHMARK(BM_readFrom_cameraFrame)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(60)
    ->ComputeStatistics("p95", percentile95)->ReportAggregatesOnly(true);

// Most frames a camera delivers hold no code; this is the toolkit's longest path (it also tries the inverted frame).
void BM_readFrom_frameWithoutCode(benchmark::State &state)
{
    // A blank white page put through cameraFrame: the same light, clutter, perspective, blur and
    // noise, but the paper carries no modules.
    static const QImage empty = [] {
        QImage blank(600, 600, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return cameraFrame(blank, 20, {640, 360}, 330, 9);
    }();
    for (auto _ : state) {
        auto text = QRToolkit::readFrom(empty);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_readFrom_frameWithoutCode)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(30)
    ->ComputeStatistics("p95", percentile95)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform the caller set and otherwise uses offscreen, so the QGuiApplication below
    // starts without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    // To look at what the reader is given: VELLUMO_BENCH_FRAMES=folder writes the frames there as PNGs.
    if (const QString folder = qEnvironmentVariable("VELLUMO_BENCH_FRAMES"); !folder.isEmpty()) {
        // Saving builds the frames before any benchmark runs; each file name carries the frame's
        // index, in the order BM_readFrom_cameraFrame cycles through.
        for (size_t i = 0; i < frames().size(); ++i)
            frames()[i].save(folder + QStringLiteral("/frame-%1.png").arg(i));
    }
    benchmark::Initialize(&argc, argv);
    // Arguments left over after the benchmark library takes its own flags are reported and end the
    // run with exit status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

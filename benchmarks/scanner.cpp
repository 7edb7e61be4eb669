// Camera scanner throughput: frames per second that the capture queue reads at 1280x720, from the camera's frame to
// the found text, with and without a code in the picture. The process is held to one core.
// Run: build/bin/bench_scanner   (the "frames_per_second" column)

#include "app/scanner/CameraFrameReader.h"
#include "common/qr/QRToolkit.h"
#include "platform/camera/VideoFrameLuminance.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

#include <sched.h>

namespace {

const QString scannedText = QStringLiteral("https://orvanek.example/menu?table=12&lang=en");

// A desk lit from one side, with the code on paper turned a little, and sensor noise.
QImage deskPicture(bool withCode)
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient light(0, 0, 1280, 0);
    light.setColorAt(0, QColor(160, 150, 140));
    light.setColorAt(1, QColor(60, 58, 55));
    painter.fillRect(picture.rect(), light);
    if (withCode) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(640, 360);
        painter.rotate(12);
        painter.drawImage(QRectF(-170, -170, 340, 340), *WendricCommon::QRToolkit::generateFrom(scannedText, 340));
    }
    painter.end();
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 6);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int level = std::clamp(int(qGray(row[x]) + noise(random)), 0, 255);
            row[x] = qRgb(level, level, level);
        }
    }
    return picture;
}

// What most webcams deliver: a luma plane followed by interleaved chroma at half size.
QVideoFrame nv12Frame(const QImage &picture)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *out = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
        for (int x = 0; x < picture.width(); ++x)
            out[x] = uchar(qGray(in[x]));
    }
    std::fill_n(frame.bits(1), frame.mappedBytes(1), uchar(128));
    frame.unmap();
    return frame;
}

void readFrames(benchmark::State &state, const QVideoFrame &frame, bool expectCode)
{
    for (auto _ : state) {
        const platform::MetadataObjects found = app::readQRCodes(platform::luminanceImage(frame));
        if (expectCode != !found.isEmpty()) {
            state.SkipWithError(expectCode ? "the code was not read" : "a code was read where there is none");
            break;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_scannerFrame_NV12_withCode(benchmark::State &state)
{
    static const QVideoFrame frame = nv12Frame(deskPicture(true));
    readFrames(state, frame, true);
}
BENCHMARK(BM_scannerFrame_NV12_withCode)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_scannerFrame_NV12_withoutCode(benchmark::State &state)
{
    static const QVideoFrame frame = nv12Frame(deskPicture(false));
    readFrames(state, frame, false);
}
BENCHMARK(BM_scannerFrame_NV12_withoutCode)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_scannerFrame_BGRA_withCode(benchmark::State &state)
{
    static const QVideoFrame frame = platform::videoFrameFromImage(deskPicture(true));
    readFrames(state, frame, true);
}
BENCHMARK(BM_scannerFrame_BGRA_withCode)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    // One core, as a phone gives the capture queue.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

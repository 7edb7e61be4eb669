/*
 * Exercises the path from a capture device through a running session and its capture queue to a
 * metadata detector, and on to a delegate that is only called once the sandbox clock runs pending
 * main-queue work. A gated detector holds its first frame so that later frames arrive while a read
 * is still in progress, which shows that only the newest waiting frame is kept. Further tests
 * check that results are filtered by type, that luma is read alike from each packed, planar and
 * RGB frame layout, that unusable image files are refused, and how desktop privacy settings and
 * camera access errors are recognised.
 */
#include "platform/camera/CameraPrivacySettings.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/DispatchQueue.h"
#include "platform/camera/ImageFileCaptureDevice.h"
#include "platform/camera/MetadataOutput.h"
#include "platform/camera/QtCameraSystem.h"
#include "platform/camera/VideoFrameLuminance.h"
#include "support/TestEnvironment.h"

#include <QObject>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using platform::MetadataObject;
using platform::MetadataObjects;

// A frame of one grey level, its level written in the top-left pixel so a detector can tell frames apart.
QImage numberedPicture(int number)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(number, number, number));
    return picture;
}

// Holds the detector inside its first frame until released, so that frames pile up behind it.
class GatedDetector {
public:
    MetadataObjects operator()(const QImage &luminance)
    {
        std::unique_lock lock(mutex);
        // Records the grey level of the top-left pixel: through pixel() and qGray when pixelIndex
        // reports -1, otherwise as the first byte of the first scan line.
        seen.push_back(luminance.pixelIndex(0, 0) == -1 ? qGray(luminance.pixel(0, 0)) : luminance.constScanLine(0)[0]);
        entered = true;
        changed.notify_all();
        // The wait releases the mutex while blocked, so release() can take it, set open and wake
        // this call; every frame after the first then passes straight through.
        changed.wait(lock, [this] { return open; });
        // The result carries the level just seen as its string, so the delegate's list shows which
        // frames were actually read.
        return {{MetadataObject::qrType, QString::number(seen.back())}};
    }

    void waitUntilEntered()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }

    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    std::vector<int> seen;
};

TEST(CameraFrames, ANewerFrameReplacesTheWaitingOneWhileAFrameIsRead)
{
    testing_support::Sandbox sandbox;
    auto gate = std::make_shared<GatedDetector>();
    // The detector lambda holds its own shared pointer to the gate, keeping it alive for as long
    // as the output keeps the detector.
    auto output = std::make_shared<platform::MetadataOutput>([gate](const QImage &image) { return (*gate)(image); });
    output->setMetadataObjectTypes({MetadataObject::qrType});
    auto receiver = std::make_unique<QObject>();
    std::vector<QString> delivered;
    output->setMetadataObjectsDelegate(receiver.get(), [&](const MetadataObjects &objects) {
        delivered.push_back(*objects.first().stringValue);
    });

    auto device = std::make_shared<platform::ImageFileCaptureDevice>();
    platform::CaptureSession session;
    session.addInput(platform::CaptureDeviceInput::make(device, nullptr));
    session.addOutput(output);
    auto queue = std::make_shared<platform::DispatchQueue>(QStringLiteral("captureQueue"));
    session.setOutputQueue(queue);
    session.startRunning();

    ASSERT_TRUE(device->deliverImage(numberedPicture(1)));
    // Frame 1 is now inside the detector, so frames 2 to 5 all arrive while a read is in progress.
    gate->waitUntilEntered();
    for (int frame = 2; frame <= 5; ++frame)
        ASSERT_TRUE(device->deliverImage(numberedPicture(frame)));
    gate->release();
    // Lets the capture queue finish its queued reads before the counts are checked.
    queue->sync({});

    // Each newer frame replaced the one waiting: 2 by 3, 3 by 4, 4 by 5. That makes three
    // replacements, and only frames 1 and 5 are read.
    EXPECT_EQ(gate->seen, (std::vector<int>{1, 5}));
    EXPECT_EQ(output->framesRead(), 2u);
    EXPECT_EQ(output->framesReplaced(), 3u);
    EXPECT_TRUE(delivered.empty()); // results wait for the main queue
    // Running the clock's pending work delivers both results on the main queue, in the order they
    // were read.
    sandbox.clock().runPending();
    EXPECT_EQ(delivered, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("5")}));

    // Stopped, the camera hands nothing on; a receiver that is gone gets nothing.
    session.stopRunning();
    // A stopped session makes deliverImage return false.
    EXPECT_FALSE(device->deliverImage(numberedPicture(6)));
    session.startRunning();
    ASSERT_TRUE(device->deliverImage(numberedPicture(7)));
    queue->sync({});
    // Frame 7 has been read, but its receiver is destroyed before the main queue runs, so the
    // delegate is not called and the list stays at two.
    receiver.reset();
    sandbox.clock().runPending();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST(CameraFrames, OnlyTheKindsAskedForAreDelivered)
{
    testing_support::Sandbox sandbox;
    // This detector always reports a code of a type other than QR, whatever the frame holds.
    platform::MetadataOutput output([](const QImage &) {
        return MetadataObjects{{QStringLiteral("org.iso.Code128"), QStringLiteral("x")}};
    });
    QObject receiver;
    int deliveries = 0;
    output.setMetadataObjectsDelegate(&receiver, [&](const MetadataObjects &) { ++deliveries; });
    platform::DispatchQueue queue(QStringLiteral("captureQueue"));
    output.setMetadataObjectTypes({MetadataObject::qrType});
    // The frame is offered to the output directly, without a session or device.
    output.offer(platform::videoFrameFromImage(numberedPicture(1)), queue);
    queue.sync({});
    sandbox.clock().runPending();
    EXPECT_EQ(deliveries, 0);
    // The frame still counts as read; only the delivery is held back because its type was not
    // asked for.
    EXPECT_EQ(output.framesRead(), 1u);
}

// Every layout a camera may deliver gives the same brightness.
TEST(CameraFrames, LuminanceOfEachFrameLayout)
{
    struct Case {
        QVideoFrameFormat::PixelFormat format;
        // Writes a picture whose luma is 200 in the left half and 40 in the right half.
        std::function<void(QVideoFrame &)> fill;
    };
    // Writes only plane 0, which is where the luma of NV12 and YUV420P frames lies; the chroma
    // planes are left as they are.
    const auto planar = [](QVideoFrame &frame) {
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = x < frame.width() / 2 ? 200 : 40;
    };
    // Packed layouts use two bytes per pixel, with luma at byte 0 for YUYV and byte 1 for UYVY.
    const auto packed = [](int lumaOffset) {
        return [lumaOffset](QVideoFrame &frame) {
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    frame.bits(0)[y * frame.bytesPerLine(0) + 2 * x + lumaOffset] = x < frame.width() / 2 ? 200 : 40;
        };
    };
    // r, g and b are byte offsets within a four-byte pixel; setting all three to the same level
    // makes the expected grey that level, whatever weights the conversion uses.
    const auto rgb = [](int r, int g, int b) {
        return [r, g, b](QVideoFrame &frame) {
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    uchar *pixel = frame.bits(0) + y * frame.bytesPerLine(0) + 4 * x;
                    const uchar level = x < frame.width() / 2 ? 200 : 40;
                    pixel[r] = pixel[g] = pixel[b] = level;
                }
        };
    };
    const Case cases[] = {
        {QVideoFrameFormat::Format_NV12, planar},
        {QVideoFrameFormat::Format_YUV420P, planar},
        {QVideoFrameFormat::Format_YUYV, packed(0)},
        {QVideoFrameFormat::Format_UYVY, packed(1)},
        {QVideoFrameFormat::Format_BGRA8888, rgb(2, 1, 0)},
        {QVideoFrameFormat::Format_RGBX8888, rgb(0, 1, 2)},
        {QVideoFrameFormat::Format_XRGB8888, rgb(1, 2, 3)},
        {QVideoFrameFormat::Format_ABGR8888, rgb(3, 2, 1)},
    };
    for (const Case &c : cases) {
        QVideoFrame frame(QVideoFrameFormat(QSize(16, 8), c.format));
        // The frame must be mapped before bits() can be written, and it is unmapped again before
        // luminanceImage reads it.
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly)) << c.format;
        c.fill(frame);
        frame.unmap();
        const QImage gray = platform::luminanceImage(frame);
        ASSERT_EQ(gray.size(), QSize(16, 8)) << c.format;
        // Pixel (2, 3) lies in the left half because 2 is less than 16 / 2, and pixel (13, 5) lies
        // in the right half. A tolerance of 1 allows for rounding in the conversion.
        EXPECT_NEAR(gray.constScanLine(3)[2], 200, 1) << c.format;
        EXPECT_NEAR(gray.constScanLine(5)[13], 40, 1) << c.format;
    }
    // A default, invalid frame gives a null image rather than an empty picture.
    EXPECT_TRUE(platform::luminanceImage(QVideoFrame()).isNull());
}

TEST(CameraFrames, ImageFilesOfNoPictureOrBeyondAnyCameraAreRefused)
{
    QTemporaryDir dir;
    platform::ImageFileCaptureDevice device;
    // The device is started with a sink that ignores frames, so each false result below comes from
    // the file it was given.
    device.startFrames([](const QVideoFrame &) {});
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(device.deliverFile(text));
    EXPECT_FALSE(device.deliverFile(dir.filePath(QStringLiteral("missing.png"))));
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    // The picture is one pixel wider than maximumSide, so it is refused for its size even though
    // it saves and reads as a valid PNG.
    ASSERT_TRUE(QImage(platform::ImageFileCaptureDevice::maximumSide + 1, 2, QImage::Format_Mono).save(huge));
    EXPECT_FALSE(device.deliverFile(huge));
    const QString fine = dir.filePath(QStringLiteral("fine.png"));
    ASSERT_TRUE(numberedPicture(1).save(fine));
    EXPECT_TRUE(device.deliverFile(fine));
}

TEST(CameraAccess, DesktopSettingsAndAccessErrors)
{
    using platform::DesktopCameraPrivacySettings;
    // The desktop name may list several desktops separated by colons; a GNOME entry yields the
    // two-word settings command.
    EXPECT_EQ(DesktopCameraPrivacySettings::command(QStringLiteral("ubuntu:GNOME")),
              (QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("camera")}));
    EXPECT_EQ(DesktopCameraPrivacySettings::command(QStringLiteral("GNOME")).size(), 2);
    // KDE and an empty desktop name get no command, so callers must handle an empty list.
    EXPECT_TRUE(DesktopCameraPrivacySettings::command(QStringLiteral("KDE")).isEmpty());
    EXPECT_TRUE(DesktopCameraPrivacySettings::command(QString()).isEmpty());

    using platform::QtCameraSystem;
    // Messages about a denied permission or an operation not permitted count as access errors; a
    // busy device does not.
    EXPECT_TRUE(QtCameraSystem::isAccessError(QStringLiteral("Could not open device: Permission denied")));
    EXPECT_TRUE(QtCameraSystem::isAccessError(QStringLiteral("Operation not permitted")));
    EXPECT_FALSE(QtCameraSystem::isAccessError(QStringLiteral("Device busy")));
    // Only device files are checked; other camera ids are never refused here.
    EXPECT_FALSE(QtCameraSystem::deviceFileRefusesAccess("usb-camera-1"));
    EXPECT_FALSE(QtCameraSystem::deviceFileRefusesAccess("/dev/null"));
}

} // namespace

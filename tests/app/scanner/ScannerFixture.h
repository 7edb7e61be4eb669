#pragma once

#include "CameraStandIns.h"

#include "app/scanner/ScanViewRepresentable.h"
#include "common/qr/QRToolkit.h"
#include "platform/camera/DispatchQueue.h"
#include "platform/ui/Environment.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace scanner_tests {

// A scanner sheet over a camera of image files: what the import bar would hand the scanner, and what came back.
class ScannerFixture : public ::testing::Test, protected CameraStandIns {
protected:
    ScannerFixture()
    {
        environment.setDismissAction([this] { ++dismissals; });
    }

    ~ScannerFixture() override
    {
        representable.reset();
    }

    // A camera picture of the given size: grey, with the code of the text in the middle when there is one.
    static QImage cameraPicture(const QString &text, QSize size = QSize(1280, 720))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(120, 124, 118));
        if (!text.isEmpty()) {
            const int side = qMin(size.width(), size.height()) / 2;
            const QImage code = *WendricCommon::QRToolkit::generateFrom(text, side);
            QPainter painter(&picture);
            painter.drawImage((size.width() - side) / 2, (size.height() - side) / 2, code);
        }
        return picture;
    }

    // The picture written as a PNG file, to be fed through the camera.
    QString pictureFile(const QString &text)
    {
        const QString path = files.filePath(QStringLiteral("frame-%1.png").arg(++fileCount));
        EXPECT_TRUE(cameraPicture(text).save(path));
        return path;
    }

    // Makes the scanner as its sheet does and loads its view.
    app::ScanQRViewController *openScanner()
    {
        representable = std::make_unique<app::ScanViewRepresentable>(
            noPermission, [this](const QString &text) { results << text; }, &environment);
        representable->host();
        representable->controller()->loadViewIfNeeded();
        return representable->controller();
    }

    // Feeds the file through the camera and waits until the capture queue has read it and the main queue has
    // delivered what it found.
    void feed(const QString &path)
    {
        ASSERT_TRUE(device->deliverFile(path));
        settle();
    }

    void settle()
    {
        if (auto *queue = representable ? representable->controller()->captureQueue() : nullptr)
            queue->sync({});
        sandbox.clock().runPending();
    }

    testing_support::Sandbox sandbox;
    QTemporaryDir files;
    int fileCount = 0;
    platform::Environment environment;
    platform::Binding<bool> noPermission = platform::Binding<bool>::stored(false);
    QStringList results;
    int dismissals = 0;
    std::unique_ptr<app::ScanViewRepresentable> representable;
};

} // namespace scanner_tests

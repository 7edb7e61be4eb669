/*
 * Grey-image filters for the QR reading cascade, built on OpenCV. Each filter wraps its input as a
 * cv::Mat over the image's own pixels, processes it, and copies the result into a fresh Grayscale8
 * QImage. Inputs must hold one byte per pixel, since the wrapper reads them that way with the
 * image's own row stride.
 */
#include "ImageFilters.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>

namespace WendricCommon {
namespace {

// A view of the image's pixels; no copy.
cv::Mat matOf(const QImage &gray)
{
    // The const_cast only lets OpenCV wrap the data; every caller here uses the Mat as a source,
    // and the QImage must outlive it.
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, const_cast<uchar *>(gray.constBits()),
                   size_t(gray.bytesPerLine()));
}

QImage imageOf(const cv::Mat &mat)
{
    // Allocation can give a null image, for example at zero size; the copy is then skipped.
    QImage image(mat.cols, mat.rows, QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    // Copies straight into the QImage's buffer, following its padded row stride.
    mat.copyTo(cv::Mat(image.height(), image.width(), CV_8UC1, image.bits(), size_t(image.bytesPerLine())));
    return image;
}

} // namespace

QImage reducedTo(const QImage &gray, int maxSide)
{
    const int longSide = std::max(gray.width(), gray.height());
    if (longSide <= maxSide)
        return gray;
    // A whole factor, on a size it divides: OpenCV then averages blocks, many times faster than at any ratio.
    const int factor = (longSide + maxSide - 1) / maxSide;
    // Example: a 3000 x 2 strip with factor 3 becomes 1000 x 1; each side is kept at least 1.
    if (std::min(gray.width(), gray.height()) < factor) {
        // A line, thinner than the factor: no whole block fits across it.
        cv::Mat reduced;
        cv::resize(matOf(gray), reduced,
                   cv::Size(std::max(1, gray.width() / factor), std::max(1, gray.height() / factor)), 0, 0,
                   cv::INTER_AREA);
        return imageOf(reduced);
    }
    // Cropping the remainder, at most factor - 1 pixels on the right and bottom, makes each side
    // an exact multiple. Example: 4003 x 3001 with factor 5 is cut to 4000 x 3000 and reduced to
    // 800 x 600.
    const cv::Mat whole = matOf(gray)(cv::Rect(0, 0, gray.width() - gray.width() % factor,
                                               gray.height() - gray.height() % factor));
    cv::Mat reduced;
    cv::resize(whole, reduced, cv::Size(whole.cols / factor, whole.rows / factor), 0, 0, cv::INTER_AREA);
    return imageOf(reduced);
}

QImage medianAdaptiveThreshold(const QImage &gray)
{
    cv::Mat smoothed, binary;
    cv::medianBlur(matOf(gray), smoothed, 3);
    // Example: 800 x 600 gives 75, already odd, while 400 x 96 gives 12, which the OR turns into
    // 13. adaptiveThreshold needs an odd block size.
    int block = std::max(11, std::min(gray.width(), gray.height()) / 8);
    block |= 1;
    // A pixel must be a little darker than its surroundings to count as dark, so flat areas stay white.
    cv::adaptiveThreshold(smoothed, binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, block, 2);
    return imageOf(binary);
}

QImage unsharpMasked(const QImage &gray)
{
    const cv::Mat source = matOf(gray);
    cv::Mat blurred, sharpened;
    // Sigma 2, with OpenCV deriving the kernel size. The result is 2.5 times the image minus 1.5
    // times the blur, saturated to 0..255. Example: a pixel of 100 whose blur is 80 becomes 250 -
    // 120 = 130.
    cv::GaussianBlur(source, blurred, cv::Size(0, 0), 2.0);
    cv::addWeighted(source, 2.5, blurred, -1.5, 0, sharpened);
    return imageOf(sharpened);
}

QImage stretchedAndEnlarged(const QImage &gray)
{
    const cv::Mat source = matOf(gray);
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < source.rows; ++y) {
        const uchar *row = source.ptr<uchar>(y);
        for (int x = 0; x < source.cols; ++x)
            ++histogram[row[x]];
    }
    const qint64 total = qint64(source.rows) * source.cols;
    // Gives the first level whose running count exceeds that share of all pixels. Example: with
    // 1,000,000 pixels and a share of 0.005, this is the first level with more than 5,000 pixels
    // at or below it.
    const auto percentile = [&](double share) {
        const qint64 wanted = qint64(share * double(total));
        qint64 seen = 0;
        for (int level = 0; level < 256; ++level) {
            seen += histogram[size_t(level)];
            if (seen > wanted)
                return level;
        }
        return 255;
    };
    const int low = percentile(0.005), high = percentile(0.995);
    cv::Mat lookup(1, 256, CV_8UC1);
    for (int level = 0; level < 256; ++level) {
        // Maps low to 0 and high to 255 in a straight line; an image of a single grey level (high
        // equal to low) is left as it is. Example: with low 40 and high 200, level 120 becomes
        // 127.
        const int value = high > low ? (level - low) * 255 / (high - low) : level;
        lookup.at<uchar>(level) = uchar(std::clamp(value, 0, 255));
    }
    cv::Mat stretched, enlarged;
    cv::LUT(source, lookup, stretched);
    // Example: 200 x 100 becomes 300 x 150, with bilinear sampling.
    cv::resize(stretched, enlarged, cv::Size(), 1.5, 1.5, cv::INTER_LINEAR);
    return imageOf(enlarged);
}

QImage squaredUp(const QImage &gray, const QPolygonF &corners, int side)
{
    // Anything but four corners, or a side below 1, gives a null image.
    if (corners.size() != 4 || side < 1)
        return QImage();
    // Corners in either turn land on the square's in the same turn, so the code is not mirrored.
    double turn = 0;
    // Twice the signed area by the shoelace sum. Its sign tells the order of the corners in image
    // coordinates, where y points down.
    for (int i = 0; i < 4; ++i)
        turn += corners[i].x() * corners[(i + 1) % 4].y() - corners[(i + 1) % 4].x() * corners[i].y();
    // The code fills the middle two thirds. Example: side 600 puts the corners at 100 and 500,
    // leaving a 100-pixel margin.
    const float low = float(side) / 6, high = float(side) - low;
    const cv::Point2f clockwise[4] = {{low, low}, {high, low}, {high, high}, {low, high}};
    cv::Point2f from[4], to[4];
    for (int i = 0; i < 4; ++i) {
        from[i] = cv::Point2f(float(corners[i].x()), float(corners[i].y()));
        // For the other turn, corners 0 to 3 go to targets 0, 3, 2 and 1, so the order flips back
        // and the result is not mirrored.
        to[i] = clockwise[turn >= 0 ? i : (4 - i) % 4];
    }
    cv::Mat squared;
    // Bicubic sampling; margin pixels that fall outside the source repeat its edge pixels instead
    // of turning black.
    cv::warpPerspective(matOf(gray), squared, cv::getPerspectiveTransform(from, to), cv::Size(side, side),
                        cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    return imageOf(squared);
}

} // namespace WendricCommon

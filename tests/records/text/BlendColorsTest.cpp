/*
 * Checks that blendColors mixes two colours channel by channel, red, green, blue and alpha, by a
 * fraction clamped to the range 0 to 1. A fraction of 1 gives the first colour, and 0, anything
 * below it or NaN gives the second.
 */
#include "records/text/BlendColors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace records;

TEST(BlendColors, MixesComponentwiseWithTheFractionClamped)
{
    const QColor yellow = QColor::fromRgbF(1.0f, 0.8f, 0.0f, 1.0f);
    const QColor whiteAtEightyPercent = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.8f);
    // Each case pairs a fraction with its expected colour. At 0.5, green mixes 0.8 and 1.0 into
    // 0.9, blue mixes 0 and 1 into 0.5, and alpha mixes 1.0 and 0.8 into 0.9.
    const struct {
        double fraction;
        QColor expected;
    } cases[] = {
        {1.5, yellow},
        {1.0, yellow},
        {0.0, whiteAtEightyPercent},
        {-1.0, whiteAtEightyPercent},
        {std::nan(""), whiteAtEightyPercent},
        {0.5, QColor::fromRgbF(1.0f, 0.9f, 0.5f, 0.9f)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fraction);
        const QColor mixed = blendColors(yellow, whiteAtEightyPercent, c.fraction);
        // The result is always in the RGB model, whatever model the inputs used.
        EXPECT_EQ(mixed.spec(), QColor::Rgb);
        EXPECT_NEAR(mixed.redF(), c.expected.redF(), 1e-4);
        EXPECT_NEAR(mixed.greenF(), c.expected.greenF(), 1e-4);
        EXPECT_NEAR(mixed.blueF(), c.expected.blueF(), 1e-4);
        EXPECT_NEAR(mixed.alphaF(), c.expected.alphaF(), 1e-4);
    }
    // A colour given in another model is mixed in its red, green and blue form.
    const QColor hsvRed = QColor::fromHsvF(0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(blendColors(hsvRed, Qt::black, 1.0).redF(), 1.0, 1e-4);
}

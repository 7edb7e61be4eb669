/*
 * Renders the rounded-card picture from a RoundedBackgroundLook and samples its pixels. The checks
 * are that the card sits inside a shadow margin on every side, that pressing brightens the sheen
 * and tightens the shadow, and that equal or near-equal looks return the same stored image. They
 * also check that the device pixel ratio scales the pixel size and that a default look renders a
 * null image.
 */
#include "screens/components/RoundedBackgroundColors.h"
#include "screens/components/RoundedBackgroundPicture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using screens::roundedBackgroundShadowMargin;
using Scheme = platform::Environment::ColorScheme;

// Builds a 200×60 card whose pressed and scheme-dependent numbers are the same ones the component
// tests expect from AddRoundedBackground.
screens::RoundedBackgroundLook look(bool pressed = false, Scheme scheme = Scheme::Light)
{
    screens::RoundedBackgroundLook look;
    look.size = QSizeF(200, 60);
    look.radius = 12;
    look.fillColor = screens::roundedBackgroundFillColor(scheme);
    look.stroke = screens::roundedBackgroundStrokeGradient(scheme);
    look.sheenOpacity = pressed ? 0.5 : 0.1;
    look.sheenBlurRadius = 10;
    look.innerGlowLineWidth = scheme == Scheme::Dark ? 2 : 4;
    look.innerGlowOpacity = scheme == Scheme::Dark ? 0.2 : 0.9;
    look.innerGlowBlurRadius = 4;
    look.shadowOpacity = pressed ? 0.1 : 0.2;
    look.shadowRadius = pressed ? 6 : 12;
    return look;
}

// A point of the card, in the picture's pixels.
QColor at(const QImage &picture, double x, double y)
{
    // The margin is added so that card point (0,0) maps to the card's corner, and the sum is
    // multiplied by the ratio; at ratio 2, card point (100,62) reads pixel ((100 + m) × 2, (62 +
    // m) × 2).
    const double dpr = picture.devicePixelRatio();
    return picture.pixelColor(int((x + roundedBackgroundShadowMargin) * dpr),
                              int((y + roundedBackgroundShadowMargin) * dpr));
}

TEST(RoundedBackgroundPicture, DrawsTheCardInsideItsShadow)
{
    const QImage picture = screens::roundedBackgroundPicture(look());
    // The picture is the card plus the margin on each side, 200 + 2m by 60 + 2m at ratio 1.
    ASSERT_EQ(picture.size(), QSize(200 + 2 * roundedBackgroundShadowMargin, 60 + 2 * roundedBackgroundShadowMargin));
    // Inside: the fill, whitened towards the bottom by the sheen.
    const QColor top = at(picture, 100, 8), bottom = at(picture, 100, 50);
    EXPECT_GT(top.alpha(), 200);
    EXPECT_GT(top.red(), 235); // darkened a little by the shadow under the translucent fill
    EXPECT_LT(top.blue(), top.red());
    EXPECT_GT(bottom.blue(), top.blue());
    // Around: a soft dark shadow fading out before the picture's edge.
    const QColor near = at(picture, 100, 62), far = at(picture, 100, 60 + roundedBackgroundShadowMargin - 1);
    EXPECT_GT(near.alpha(), 5);
    EXPECT_LT(near.red(), 10);
    EXPECT_LT(far.alpha(), near.alpha());
    EXPECT_LE(at(picture, -roundedBackgroundShadowMargin, -roundedBackgroundShadowMargin).alpha(), 1);
}

TEST(RoundedBackgroundPicture, PressedSheenIsBrighterAndShadowTighter)
{
    const QImage resting = screens::roundedBackgroundPicture(look(false));
    const QImage pressed = screens::roundedBackgroundPicture(look(true));
    EXPECT_GT(at(pressed, 100, 50).blue(), at(resting, 100, 50).blue());
    // At y = 64 the pressed shadow (radius 6, opacity 0.1) leaves less alpha than the resting one
    // (radius 12, opacity 0.2).
    EXPECT_LT(at(pressed, 100, 64).alpha(), at(resting, 100, 64).alpha());
}

// Rows of one size share a picture from the second on; a look seen once (a card growing) is not kept.
TEST(RoundedBackgroundPicture, EqualLooksShareOnePictureAndSizesFollowThePixelRatio)
{
    // Equal looks return equal images, and a look that differs by 0.01 in shadow radius returns
    // the same cacheKey, so the same stored image is reused; a dark look of the same size renders
    // differently.
    screens::RoundedBackgroundLook row = look();
    row.size = QSizeF(180, 44);
    const QImage first = screens::roundedBackgroundPicture(row);
    const QImage second = screens::roundedBackgroundPicture(row);
    EXPECT_EQ(second, first);
    screens::RoundedBackgroundLook almost = row;
    almost.shadowRadius += 0.01; // an animation step too small to see
    EXPECT_EQ(screens::roundedBackgroundPicture(row).cacheKey(), second.cacheKey());
    EXPECT_EQ(screens::roundedBackgroundPicture(almost).cacheKey(), second.cacheKey());
    screens::RoundedBackgroundLook dark = look(false, Scheme::Dark);
    dark.size = row.size;
    EXPECT_NE(screens::roundedBackgroundPicture(dark), second);

    screens::RoundedBackgroundLook sharp = look();
    sharp.devicePixelRatio = 2;
    // At ratio 2 the image has twice as many pixels per side and records ratio 2, and the shadow
    // alpha at the same card point agrees within 12 of 255.
    const QImage once = screens::roundedBackgroundPicture(look());
    const QImage twice = screens::roundedBackgroundPicture(sharp);
    EXPECT_EQ(twice.size(), once.size() * 2);
    EXPECT_EQ(twice.devicePixelRatio(), 2);
    EXPECT_NEAR(at(twice, 100, 62).alpha(), at(once, 100, 62).alpha(), 12);

    // A default-constructed look renders a null image.
    EXPECT_TRUE(screens::roundedBackgroundPicture(screens::RoundedBackgroundLook{}).isNull());
}

} // namespace

// The studio's backdrop as painted on the processor: the wash from corner to corner and the two corner glows.
#include "app/ui/kit/BackdropPicture.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

BackdropLook look() {
    BackdropLook l;
    l.top = QColor(14, 16, 21, 235);
    l.middle = QColor(7, 8, 11, 242);
    l.bottom = QColor(4, 5, 7, 247);
    l.sky = QColor(56, 189, 248, 26);
    l.violet = QColor(92, 56, 158, 18);
    return l;
}

TEST(BackdropPicture, WashRunsFromTheTopLeftAndTheGlowsLightTheirCorners) {
    const QImage image = paintBackdrop(look(), QSize(880, 620), 1);
    ASSERT_EQ(image.size(), QSize(880, 620));
    const QColor topLeft = image.pixelColor(0, 0);
    const QColor topRight = image.pixelColor(879, 0);
    const QColor bottomLeft = image.pixelColor(0, 619);
    const QColor middle = image.pixelColor(440, 310);
    // The wash: the top-left corner is its lightest tone, no glow reaches it.
    EXPECT_NEAR(topLeft.alpha(), 235, 1);
    EXPECT_NEAR(topLeft.red(), 14, 1);
    EXPECT_GT(topLeft.green(), middle.green());
    // The sky glow tints the top-right corner blue; the violet glow the bottom-left one.
    EXPECT_GT(topRight.blue() - topRight.red(), 10);
    EXPECT_GT(bottomLeft.blue(), bottomLeft.green());
    EXPECT_GT(bottomLeft.red(), bottomLeft.green());
}

TEST(BackdropPicture, PaintedAtTheScreensPixelRatioAndNothingForAnEmptySize) {
    EXPECT_EQ(paintBackdrop(look(), QSize(100, 50), 2).size(), QSize(200, 100));
    EXPECT_TRUE(paintBackdrop(look(), QSize(0, 50), 1).isNull());
}

} // namespace
} // namespace vo

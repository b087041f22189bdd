// Soft shapes drawn on the processor in place of shader blurs: the kernels, the reach and the pixels.
#include "app/ui/kit/ShapeBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace vo {
namespace {

TEST(ShapeBlur, KernelsSumToOneAndReachTheRadius) {
    struct Case {
        const char* what;
        qreal radius;
        int samples;
        qreal deviation;
        qreal reach; // item pixels
    };
    const Case cases[] = {
        {"shadow, samples 2r+1", 8, 17, 0, 8},
        {"shadow, default samples", 26, 0, 0, 26},
        {"shadow, fewer samples stretch the taps", 7, 17, 0, 7},
        {"plain Gaussian", 0, 0, 2.2, 6.6},
        {"no blur", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeBlur look;
        look.radius = c.radius;
        look.samples = c.samples;
        look.deviation = c.deviation;
        EXPECT_DOUBLE_EQ(blurReach(look), c.reach);
        const qreal scale = blurScale(look);
        const std::vector<float> kernel = blurKernel(look, scale);
        EXPECT_EQ(kernel.size() % 2, 1u);
        EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-5);
        // Symmetric, highest in the middle, reaching no further than the reach.
        const std::size_t mid = kernel.size() / 2;
        for (std::size_t i = 0; i < kernel.size(); ++i) {
            EXPECT_NEAR(kernel[i], kernel[kernel.size() - 1 - i], 1e-6);
            EXPECT_LE(kernel[i], kernel[mid] + 1e-6);
            if (std::abs(double(i) - double(mid)) > std::ceil(c.reach * scale) + 1) {
                EXPECT_EQ(kernel[i], 0.0f);
            }
        }
    }
}

TEST(ShapeBlur, ShadowKernelHasTheDropShadowsWeights) {
    // Radius 2, samples 5: taps at -2..2 weighted exp(-k² / 2d²) with d = 3 / 3.3333, at full resolution.
    ShapeBlur look;
    look.radius = 2;
    look.samples = 5;
    ASSERT_EQ(blurScale(look), 1.0);
    const std::vector<float> kernel = blurKernel(look, 1.0);
    const double d = 3 / 3.3333;
    std::vector<double> expected;
    for (int k = -2; k <= 2; ++k) expected.push_back(std::exp(-k * k / (2 * d * d)));
    const double total = std::accumulate(expected.begin(), expected.end(), 0.0);
    const std::size_t mid = kernel.size() / 2;
    for (int k = -2; k <= 2; ++k) EXPECT_NEAR(kernel[mid + k], expected[std::size_t(k + 2)] / total, 1e-5) << k;
}

TEST(ShapeBlur, WideBlursAreComputedAtLowerResolution) {
    ShapeBlur look;
    look.deviation = 1;
    EXPECT_EQ(blurScale(look), 1.0);
    look.deviation = 4;
    EXPECT_EQ(blurScale(look), 0.5);
    look.deviation = 40;
    EXPECT_EQ(blurScale(look), 0.25);
    look.devicePixelRatio = 2;
    look.deviation = 1;
    EXPECT_EQ(blurScale(look), 2.0);
}

// The image's pixel at an item position relative to the shape's box.
QColor pixelAt(const BlurredShapeImage& image, QPointF at) {
    const qreal sx = image.image.width() / image.drawnSize.width();
    const qreal sy = image.image.height() / image.drawnSize.height();
    const QPoint p(int((at.x() - image.topLeft.x()) * sx), int((at.y() - image.topLeft.y()) * sy));
    return QColor::fromRgba(image.image.pixel(p));
}

TEST(ShapeBlur, ShadowIsTheColourOverTheBlurredShape) {
    ShapeBlur look;
    look.size = QSizeF(100, 60);
    look.cornerRadius = 8;
    look.radius = 8;
    look.samples = 17;
    look.shadow = true;
    look.shadowColor = QColor(0, 0, 0, 153);
    const BlurredShapeImage image = renderShapeBlur(look);
    ASSERT_FALSE(image.image.isNull());
    // It covers the shape and the blur's reach around it.
    EXPECT_LE(image.topLeft.x(), -8);
    EXPECT_GE(image.drawnSize.width() + image.topLeft.x(), 108);
    // Deep inside: the full colour (the blurred alpha divided by the drop shadow's 0.98 is clamped at 1).
    EXPECT_NEAR(pixelAt(image, {50, 30}).alpha(), 153, 2);
    // On an edge about half, past the reach nothing; left and right alike.
    const int edge = pixelAt(image, {0.5, 30}).alpha();
    EXPECT_GT(edge, 55);
    EXPECT_LT(edge, 110);
    EXPECT_NEAR(pixelAt(image, {99.5, 30}).alpha(), edge, 3);
    EXPECT_EQ(pixelAt(image, {-9.5, 30}).alpha(), 0);
    // A translucent body casts a fainter shadow, in proportion.
    look.fill = {{0, QColor(255, 255, 255, 26)}};
    EXPECT_NEAR(pixelAt(renderShapeBlur(look), {50, 30}).alpha(), 153 * 26 / 255.0 / 0.98, 2);
}

TEST(ShapeBlur, OutlineOnlyLeavesTheMiddleClear) {
    ShapeBlur look;
    look.size = QSizeF(200, 120);
    look.cornerRadius = 7;
    look.outline = {{0, QColor(56, 189, 248)}, {1, QColor(10, 132, 255)}};
    look.lineWidth = 8;
    look.deviation = 2.2;
    const BlurredShapeImage image = renderShapeBlur(look);
    // The band in its own colours, the middle empty.
    const QColor band = pixelAt(image, {100, 4});
    EXPECT_GT(band.alpha(), 200);
    EXPECT_GT(band.blue(), band.red());
    EXPECT_EQ(pixelAt(image, {100, 60}).alpha(), 0);
}

TEST(ShapeBlur, RibbonIsTheCurveInItsGradientColours) {
    ShapeBlur look;
    look.size = QSizeF(108, 74); // the ribbon's own grid: it starts at (10, 60) and ends at (78, 22)
    look.ribbon = true;
    look.fill = {{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}};
    look.lineWidth = 6;
    look.deviation = 1;
    look.cornerRadius = 20; // ignored: no rectangle is drawn
    const BlurredShapeImage image = renderShapeBlur(look);
    ASSERT_FALSE(image.image.isNull());
    const QColor start = pixelAt(image, {10, 60});
    const QColor end = pixelAt(image, {78, 22});
    EXPECT_GT(start.alpha(), 150);
    EXPECT_GT(start.red(), start.blue());
    EXPECT_GT(end.alpha(), 150);
    EXPECT_GT(end.blue(), end.red());
    // Round ends reach past the curve's end points; away from the curve nothing, the box's corners included.
    EXPECT_GT(pixelAt(image, {7.5, 60}).alpha(), 40);
    for (const QPointF at : {QPointF(10, 15), QPointF(100, 70), QPointF(1, 1), QPointF(54, 70)})
        EXPECT_EQ(pixelAt(image, at).alpha(), 0) << at.x() << "," << at.y();
}

} // namespace
} // namespace vo

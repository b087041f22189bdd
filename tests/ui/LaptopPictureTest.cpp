// The canvas's device picture: its geometry from the offered size, and the notch and ribbon outlines.
#include "app/ui/kit/LaptopPicture.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

// The expected numbers are written to two decimals, so they can be off by up to half of the last
// digit.
constexpr double kTol = 0.005;

QPointF centre(const QRectF& r) { return r.center(); }

TEST(LaptopPictureGeometry, FullCanvasSize) {
    // The numbers fit L = 276 - 8 = 268 and d = 268 / 0.615 = 435.77. The screen is the lid less
    // 14 on the left and right and 18 at the top and bottom, giving 407.77 by 232, and n is 0.16
    // of the screen's width.
    const LaptopPicture p = laptopPicture(600, 276);
    EXPECT_NEAR(p.d, 435.77, kTol); // the height decides
    EXPECT_NEAR(p.L, 268, kTol);
    EXPECT_NEAR(p.iw, 407.77, kTol);
    EXPECT_NEAR(p.ih, 232, kTol);
    EXPECT_NEAR(p.n, 65.24, kTol);
    EXPECT_NEAR(p.window.width(), 171.26, kTol);
    EXPECT_NEAR(p.window.height(), 88.16, kTol);
    EXPECT_NEAR(centre(p.window).x(), 241.85, kTol);
    EXPECT_NEAR(centre(p.window).y(), 147.4, kTol);
    EXPECT_NEAR(centre(p.pointer).x(), 287.04, kTol);
    EXPECT_NEAR(centre(p.pointer).y(), 199.6, kTol);
    // A fixed size that does not scale with the lid. It is also the size at which ribbonPath
    // returns its grid points unscaled.
    EXPECT_EQ(p.pointer.size(), QSizeF(108, 74));
    EXPECT_NEAR(p.notch.width(), 65.24 + 34, kTol);
    EXPECT_EQ(p.notch.height(), 37);
    // With a height of 37, this centre puts the zone's top at 5, above the screen's top edge at
    // 18.
    EXPECT_NEAR(centre(p.notch).y(), 23.5, kTol);
    // The lid is centred in the frame.
    EXPECT_NEAR(p.lid.center().x(), 300, kTol);
    // The lid is placed in the frame's coordinates, here the middle of 600 by 276. The screen,
    // strips and zones are measured from the lid's own corner, so add the lid's origin before
    // comparing them with a point in the frame.
    EXPECT_NEAR(p.lid.center().y(), 138, kTol);
}

TEST(LaptopPictureGeometry, CompactAndNarrowSizes) {
    const LaptopPicture compact = laptopPicture(600, 210);
    EXPECT_NEAR(compact.d, 328.46, kTol);
    EXPECT_NEAR(compact.L, 202, kTol);

    const LaptopPicture narrow = laptopPicture(200, 276);
    // The minimum wins over the offered width of 200, and the height follows from it: 240 * 0.615
    // = 147.6. Centring then gives a left edge of (200 - 240) / 2 = -20.
    EXPECT_EQ(narrow.d, 240); // never narrower than 240
    EXPECT_NEAR(narrow.L, 147.6, kTol);
    EXPECT_NEAR(narrow.lid.left(), -20, kTol); // overflows both sides equally
    EXPECT_NEAR(narrow.lid.right(), 220, kTol);

    const LaptopPicture tall = laptopPicture(1000, 900);
    // The height alone would allow (900 - 8) / 0.615, about 1450, so the cap decides. The notch is
    // then (468 - 28) * 0.16 = 70.4.
    EXPECT_EQ(tall.d, 468);          // a taller frame caps the lid
    EXPECT_NEAR(tall.n, 70.4, kTol); // the notch's own limit of 74 never binds under the lid's
}

TEST(LaptopPictureGeometry, ScreenEdgeStripsHugTheScreensEdges) {
    const LaptopPicture p = laptopPicture(600, 276);
    EXPECT_EQ(p.screen, QRectF(14, 18, p.iw, p.ih));
    EXPECT_NEAR(p.stripTop.top(), 18, kTol);
    EXPECT_NEAR(p.stripTop.height(), 22, kTol);
    EXPECT_NEAR(p.stripBottom.bottom(), p.L - 18, kTol);
    EXPECT_NEAR(p.stripLeft.left(), 14, kTol);
    EXPECT_NEAR(p.stripRight.right(), p.d - 14, kTol);
    // The notch zone's rectangle reaches above the top strip.
    EXPECT_LT(p.notch.top(), p.stripTop.top());
    // The pointer zone overlaps the window zone at this size (drawn last, it takes the click).
    EXPECT_TRUE(p.pointer.intersects(p.window));
}

// Flattens a path into its points, control points included, so an index counts points and not
// elements. In a notch outline the first curve fills indexes 3 and 4, and the bottom line ends at
// 5.
std::vector<QPointF> points(const PathElements& path) {
    std::vector<QPointF> out;
    for (const PathElement& e : path) out.insert(out.end(), e.points.begin(), e.points.end());
    return out;
}

TEST(NotchOutline, RadiusClampedToHalfTheSmallerSideAndToZero) {
    struct Case {
        QRectF rect;
        double requested;
        double radius;
    };
    // The limit is half the smaller side: in a 40 by 24 rectangle a request of 30 becomes 24 / 2 =
    // 12.
    const Case cases[] = {
        {{0, 0, 40, 24}, 8, 8},   {{0, 0, 40, 24}, 30, 12}, {{0, 0, 40, 24}, 0, 0},
        {{0, 0, 20, 20}, 99, 10}, {{0, 0, 40, 24}, -5, 0}, // a negative radius is no rounding
    };
    for (const Case& c : cases) {
        const PathElements path = notchPath(c.rect, c.requested);
        // The count stays at seven even for a radius of 0, where the curves shrink to a point
        // instead of being left out. Checking it first keeps the indexing below in range.
        ASSERT_EQ(path.size(), 7u);
        const double r = c.radius;
        const double maxX = c.rect.right(), maxY = c.rect.bottom();
        EXPECT_EQ(path[0], (PathElement{PathElement::move, {{0, 0}}}));
        EXPECT_EQ(path[1], (PathElement{PathElement::line, {{maxX, 0}}}));
        EXPECT_EQ(path[2], (PathElement{PathElement::line, {{maxX, maxY - r}}})) << c.requested;
        EXPECT_EQ(path[3], (PathElement{PathElement::quad, {{maxX, maxY}, {maxX - r, maxY}}}));
        EXPECT_EQ(path[4], (PathElement{PathElement::line, {{r, maxY}}}));
        EXPECT_EQ(path[5], (PathElement{PathElement::quad, {{0, maxY}, {0, maxY - r}}}));
        EXPECT_EQ(path[6].kind, PathElement::close);
    }
    // A square with a large radius: the two bottom curves meet in the middle.
    const auto square = points(notchPath({0, 0, 20, 20}, 50));
    // Index 4 ends the right-hand curve and index 5 ends the bottom line. With the radius cut to
    // 10 both fall at x = 10, so that line has no length.
    EXPECT_EQ(square[4], QPointF(10, 20));
    EXPECT_EQ(square[5], QPointF(10, 20));
}

TEST(NotchOutline, FollowsTheRectanglesOrigin) {
    const auto p = points(notchPath({5, 7, 40, 24}, 8));
    EXPECT_EQ(p.front(), QPointF(5, 7));
    // The end of the right side: x = 5 + 40, y = 7 + 24 - 8.
    EXPECT_EQ(p[2], QPointF(45, 23));
}

TEST(RibbonOutline, ScaledFromItsGridAndIgnoringTheOrigin) {
    EXPECT_EQ(ribbonPath({108, 74}),
              (PathElements{{PathElement::move, {{10, 60}}}, {PathElement::cubic, {{36, 58}, {46, 24}, {78, 22}}}}));
    // Half the size halves each coordinate, control points too: the end (78, 22) becomes (39, 11).
    EXPECT_EQ(ribbonPath({54, 37}),
              (PathElements{{PathElement::move, {{5, 30}}}, {PathElement::cubic, {{18, 29}, {23, 12}, {39, 11}}}}));
    EXPECT_EQ(svgPathData(ribbonPath({108, 74})), QStringLiteral("M 10 60 C 36 58 46 24 78 22"));
    EXPECT_EQ(svgPathData(notchPath({0, 0, 40, 24}, 8)),
              QStringLiteral("M 0 0 L 40 0 L 40 16 Q 40 24 32 24 L 8 24 Q 0 24 0 16 Z"));
}

TEST(RibbonOutline, PiecesFollowTheCurveAndClimbTheGradient) {
    const auto pieces = ribbonPieces({108, 74}, 8);
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces.front().path.front().points[0], QPointF(10, 60));
    const QPointF end = pieces.back().path.back().points.back();
    EXPECT_NEAR(end.x(), 78, 1e-9);
    EXPECT_NEAR(end.y(), 22, 1e-9);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Consecutive pieces join, and each lies further along the bottom-left to top-right gradient.
        EXPECT_EQ(pieces[i].path.front().points[0], pieces[i - 1].path.back().points.back());
        EXPECT_GT(pieces[i].position, pieces[i - 1].position);
    }
    // Together with the strictly rising positions checked in the loop, these two bounds keep each
    // piece within 0 to 1.
    EXPECT_GE(pieces.front().position, 0.0);
    EXPECT_LE(pieces.back().position, 1.0);
}

TEST(RibbonOutline, GradientColourBetweenStops) {
    const std::vector<std::pair<double, QColor>> stops = {
        {0, QColor(0, 0, 0, 0)}, {0.5, QColor(255, 0, 0, 255)}, {1, QColor(255, 255, 255, 255)}};
    // Positions outside 0 to 1 take the nearest end's colour instead of being extrapolated.
    EXPECT_EQ(gradientColorAt(stops, -1), QColor(0, 0, 0, 0));
    EXPECT_EQ(gradientColorAt(stops, 0.5), QColor(255, 0, 0, 255));
    const QColor quarter = gradientColorAt(stops, 0.25);
    // Halfway between transparent black and opaque red. Each channel is blended by itself, so red
    // is 0.5; blending colours premultiplied by alpha would give a red of 1. The tolerance leaves
    // room for 8-bit rounding.
    EXPECT_NEAR(quarter.redF(), 0.5, 0.01);
    EXPECT_NEAR(quarter.alphaF(), 0.5, 0.01);
    EXPECT_EQ(gradientColorAt(stops, 2), QColor(255, 255, 255, 255));
    // With no stops there is nothing to blend, and the result is fully transparent.
    EXPECT_EQ(gradientColorAt({}, 0.3).alpha(), 0);
}

} // namespace
} // namespace vo

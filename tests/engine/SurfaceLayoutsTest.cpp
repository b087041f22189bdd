#include "engine/SurfaceLayouts.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace vo;

namespace {

// A screen profile at scale 2 whose housing is `widthPt` × `heightPt` points with its centre at `centerPt` from the
// screen's left edge.
DisplayProfile notchedProfile(const QRectF& frame, double centerPt, double widthPt = 204, double heightPt = 32) {
    DisplayProfile p;
    p.backingScaleFactor = 2;
    p.resolutionPx = QSizeF(frame.width() * 2, frame.height() * 2);
    p.cornerRadiusPx = 44;
    p.notch = NotchGeometry{float((centerPt - frame.width() / 2) * 2), float(widthPt * 2), float(heightPt * 2), 20};
    p.edrHeadroom = 1.5f;
    p.maxFramesPerSecond = 120;
    return p;
}

} // namespace

TEST(NotchSurfaceLayout, CentredHousingGetsAWindowFlushWithTheTop) {
    const QRectF screen(0, 0, 1512, 982);
    const auto layout = NotchSurfaceLayout::make(notchedProfile(screen, 756), screen);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->frame, QRectF(594, 890, 324, 92));
    EXPECT_EQ(layout->profile.resolutionPx, QSizeF(648, 184));
    EXPECT_EQ(layout->profile.backingScaleFactor, 2);
    EXPECT_FLOAT_EQ(layout->profile.cornerRadiusPx, 20); // the housing's own radius
    EXPECT_EQ(layout->profile.notch, (NotchGeometry{0, 408, 64, 20}));
    EXPECT_FLOAT_EQ(layout->profile.edrHeadroom, 1.5f);
    EXPECT_EQ(layout->profile.maxFramesPerSecond, 120);
}

TEST(NotchSurfaceLayout, SecondScreenUsesGlobalCoordinates) {
    const QRectF screen(1920, 300, 1512, 982);
    const auto layout = NotchSurfaceLayout::make(notchedProfile(screen, 756), screen);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->frame, QRectF(1920 + 594, 300 + 890, 324, 92));
}

TEST(NotchSurfaceLayout, HousingNearTheLeftEdgeIsCutAtTheScreenEdge) {
    const QRectF screen(0, 0, 1512, 982);
    const auto layout = NotchSurfaceLayout::make(notchedProfile(screen, 100), screen);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->frame, QRectF(0, 890, 262, 92)); // right edge 100 + 102 + 60
    // The housing centre (100) measured from the window's own centre (131), in pixels.
    EXPECT_FLOAT_EQ(layout->profile.notch.centerOffsetXPx, -62);
}

TEST(NotchSurfaceLayout, NoWindow) {
    const QRectF screen(0, 0, 1512, 982);
    const auto profile = notchedProfile(screen, 756);
    EXPECT_FALSE(NotchSurfaceLayout::make(profile, screen, 0));
    EXPECT_FALSE(NotchSurfaceLayout::make(profile, screen, -20)); // counts as no margin
    EXPECT_FALSE(NotchSurfaceLayout::make(DisplayProfile{}, screen));
    EXPECT_FALSE(NotchSurfaceLayout::make(profile, QRectF(0, 0, 1, 982)));
    // A screen lower than the housing leaves no room below it.
    EXPECT_FALSE(NotchSurfaceLayout::make(notchedProfile(QRectF(0, 0, 1512, 30), 756), QRectF(0, 0, 1512, 30)));
    // A margin of a fraction of a point still gives a window.
    EXPECT_TRUE(NotchSurfaceLayout::make(profile, screen, 0.5));
}

TEST(PointerSurfaceLayout, BoxStaysOnTheScreen) {
    DisplayProfile screenProfile;
    screenProfile.backingScaleFactor = 2;
    screenProfile.cornerRadiusPx = 20;
    screenProfile.notch = NotchGeometry{0, 408, 64, 20};
    screenProfile.edrHeadroom = 1.25f;
    screenProfile.maxFramesPerSecond = 120;
    const QRectF screen(100, 50, 1000, 200);

    struct Case {
        QPointF pointer;
        QRectF box;
        std::array<float, 4> vector;
    } cases[] = {
        {{600, 150}, QRectF(480, 50, 240, 200), {0, 0, 0, 0}},
        {{100, 50}, QRectF(100, 50, 240, 200), {-240, -200, -240, -200}}, // bottom-left corner
        {{1100, 250}, QRectF(860, 50, 240, 200), {240, 200, 240, 200}},   // top-right corner
        {{650, 120}, QRectF(530, 50, 240, 200), {0, -60, 0, -60}},
    };
    for (const auto& c : cases) {
        const auto layout = PointerSurfaceLayout::make(screenProfile, c.pointer, screen);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->frame, c.box) << c.pointer.x();
        EXPECT_EQ(layout->shaderVector, c.vector) << c.pointer.x();
        EXPECT_EQ(layout->profile.resolutionPx, QSizeF(480, 400));
        EXPECT_EQ(layout->profile.cornerRadiusPx, 0);
        EXPECT_EQ(layout->profile.notch, NotchGeometry::zero());
        EXPECT_FLOAT_EQ(layout->profile.edrHeadroom, 1.25f);
        EXPECT_EQ(layout->profile.maxFramesPerSecond, 120);
    }
    EXPECT_FALSE(PointerSurfaceLayout::make(screenProfile, QPointF(NAN, 10), screen));
    EXPECT_FALSE(PointerSurfaceLayout::make(screenProfile, QPointF(10, 10), QRectF(0, 0, 1, 100)));
}

TEST(PointerSurfaceLayout, ShaderVectorWithTrailAndBack) {
    const QRectF frame(100, 100, 240, 240); // middle (220, 220)
    const auto v = PointerSurfaceLayout::makeShaderVector({230, 200}, QPointF(220, 240), frame, 2);
    EXPECT_EQ(v, (std::array<float, 4>{20, -40, 0, 40}));
    EXPECT_EQ(PointerSurfaceLayout::makeShaderVector({230, 200}, std::nullopt, frame, 0.5),
              (std::array<float, 4>{10, -20, 10, -20}));
    EXPECT_EQ(PointerSurfaceLayout::pointFromShaderVector(v, 2, frame.size()), QPointF(130, 100));
}

TEST(PointerSurfaceLayout, Follow) {
    const QPointF target(0, 0);
    auto distanceTo = [&](QPointF p) { return std::hypot(p.x() - target.x(), p.y() - target.y()); };
    // A step above 0.1 s moves 1 − e^−1.3 of the way.
    EXPECT_NEAR(distanceTo(PointerSurfaceLayout::follow({100, 0}, target, 1.0, 1000)), 27.2532, 1e-3);
    // 200 points behind, 0.1 s: would lag 54.5 points, held at exactly the 40-point limit.
    const QPointF held = PointerSurfaceLayout::follow({200, 0}, target, 0.1, 40);
    EXPECT_NEAR(held.x(), 40, 1e-9);
    EXPECT_NEAR(held.y(), 0, 1e-9);
    // A negative step stays put (within the lag limit); a zero step too.
    EXPECT_EQ(PointerSurfaceLayout::follow({10, 0}, target, -1, 100), QPointF(10, 0));
    EXPECT_EQ(PointerSurfaceLayout::follow({10, 0}, target, 0, 100), QPointF(10, 0));
    // Non-finite input jumps to the target.
    EXPECT_EQ(PointerSurfaceLayout::follow({NAN, 0}, {5, 5}, 0.1, 40), QPointF(5, 5));
}

TEST(NotchContour, OutlineOfTheHousing) {
    const QRectF screen(0, 0, 1512, 982);
    const auto contour = NotchContour::make(notchedProfile(screen, 756), QRectF(0, 0, 1512, 982));
    ASSERT_TRUE(contour.outline);
    EXPECT_EQ(contour.housing, QRectF(654, 950, 204, 32));
    const QPainterPath& path = *contour.outline;
    // Open: starts at the top left of the housing and ends at its top right.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(654, 982));
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(858, 982));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(654, 960)); // radius 20 px / 2 = 10 points
    EXPECT_EQ(path.boundingRect(), QRectF(654, 950, 204, 32));
}

TEST(NotchContour, NoHousingNoOutline) {
    const auto none = NotchContour::make(DisplayProfile{}, QRectF(0, 0, 1512, 982));
    EXPECT_FALSE(none.outline);
    EXPECT_EQ(none.housing, QRectF());
    const QRectF screen(0, 0, 1512, 982);
    EXPECT_FALSE(NotchContour::make(notchedProfile(screen, 756), QRectF(0, 0, 1, 1)).outline);
}

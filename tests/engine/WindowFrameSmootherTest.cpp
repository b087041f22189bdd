/*
 * Eases a halo's frame towards sampled window positions and fades it when the samples become
 * unusable, then converts frames into the values used to draw the halo. A smoother keeps the shown
 * frame, its visibility and whether it has ever had a sample, so the result of an update depends
 * on the updates before it. The layout tests at the end are independent of that state.
 */
#include "engine/window/WindowFrameSmoother.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vo {
namespace {

// The step is in seconds, one frame at 60 frames per second.
constexpr double kFrame = 1.0 / 60.0;

TEST(WindowFrameSmoother, StepRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -0.1, nan, inf}) {
        EXPECT_EQ(WindowFrameSmoother::blendFactor(bad), 0.0);
        EXPECT_EQ(WindowFrameSmoother::visibilityStep(bad), 0.0f);
    }
    EXPECT_NEAR(WindowFrameSmoother::blendFactor(kFrame), 0.696, 0.001);
    EXPECT_NEAR(WindowFrameSmoother::visibilityStep(kFrame), 0.119, 0.001);
    // The expected numbers fit 1 - exp(-dt / 0.014) for the blend and dt / 0.14 for the fade, with
    // dt capped at 0.1. A step of 0.5 therefore counts as 0.1, giving 0.99921 here and 0.1 / 0.14
    // = 0.714 below, so a long stall cannot complete a fade in one step.
    EXPECT_DOUBLE_EQ(WindowFrameSmoother::blendFactor(0.5), 0.99920950967688);
    EXPECT_NEAR(WindowFrameSmoother::visibilityStep(0.5), 0.714, 0.001);
    // Position and size must each differ by less than 0.25; a difference of exactly 0.25 is no
    // longer near.
    EXPECT_TRUE(WindowFrameSmoother::isNear(QRectF(0, 0, 10, 10), QRectF(0.24, -0.24, 10.2, 9.8)));
    EXPECT_FALSE(WindowFrameSmoother::isNear(QRectF(0, 0, 10, 10), QRectF(0.25, 0, 10, 10)));
}

TEST(WindowFrameSmoother, FirstSampleShowsAtOnceThenEasesAndSnaps) {
    WindowFrameSmoother s;
    const QRectF a(100, 100, 800, 600), b(200, 100, 800, 600);
    EXPECT_EQ(s.update(a, kFrame), a);
    EXPECT_EQ(s.visibility, 1.0f);

    // The first step covers 69.6% of the 100 points. The next covers 69.6% of the remaining 30.4,
    // which is 21.2.
    auto f1 = s.update(b, kFrame);
    EXPECT_NEAR(f1->x() - 100, 69.6, 0.1);
    auto f2 = s.update(b, kFrame);
    EXPECT_NEAR(f2->x() - f1->x(), 21.2, 0.1);
    int frames = 2;
    // The distance left shrinks to about 0.26 after five steps and 0.08 after six, where the snap
    // makes the frames exactly equal. Without the snap this comparison would not hold so soon; the
    // bound of 20 ends the loop in that case.
    while (s.frame != b && frames < 20) {
        s.update(b, kFrame);
        ++frames;
    }
    EXPECT_EQ(s.frame, b);
    EXPECT_LT(frames, 10);
}

TEST(WindowFrameSmoother, ZeroStepDoesNotMoveOrFadeButSnapsWhenClose) {
    WindowFrameSmoother s;
    s.update(QRectF(0, 0, 500, 400), kFrame);
    // A zero step blends by 0, so the old frame stays. The next sample is 0.1 away, near enough to
    // be taken over exactly whatever the step.
    EXPECT_EQ(s.update(QRectF(50, 0, 500, 400), 0.0), QRectF(0, 0, 500, 400));
    EXPECT_EQ(s.update(QRectF(0.1, 0, 500, 400), -1.0), QRectF(0.1, 0, 500, 400));
    EXPECT_EQ(s.visibility, 1.0f);
}

TEST(WindowFrameSmoother, UnusableSamplesFadeOutAndTheWindowFadesBackIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF a(0, 0, 500, 400);
    // No sample, a frame without width and a frame with a NaN coordinate must all behave as a
    // missing window.
    for (std::optional<QRectF> missing : {std::optional<QRectF>(), std::optional<QRectF>(QRectF(0, 0, 0, 400)),
                                          std::optional<QRectF>(QRectF(nan, 0, 500, 400))}) {
        WindowFrameSmoother s;
        s.update(a, kFrame);
        int frames = 0;
        std::optional<QRectF> shown = a;
        while (shown) {
            shown = s.update(missing, kFrame);
            ++frames;
            if (shown) {
                EXPECT_EQ(*shown, a) << "the halo stays where the window was last seen";
            }
        }
        // Each step takes 0.119 off the visibility: eight leave about 0.05, and the ninth reaches
        // 0 and drops the frame.
        EXPECT_EQ(frames, 9);
        EXPECT_EQ(s.visibility, 0.0f);
        EXPECT_FALSE(s.frame);
        // This flag outlives the fade and separates a return, which fades in from 0.119, from the
        // very first sample, which is fully visible at once.
        EXPECT_TRUE(s.hasSampled);

        // Back after the fade completed: shows at the new place at once and fades in.
        const QRectF b(300, 300, 500, 400);
        EXPECT_EQ(s.update(b, kFrame), b);
        EXPECT_NEAR(s.visibility, 0.119, 0.001);
    }
}

TEST(WindowFrameSmoother, ReturnDuringFadeMovesFromTheKeptFrame) {
    WindowFrameSmoother s;
    s.update(QRectF(0, 0, 500, 400), kFrame);
    s.update(std::nullopt, kFrame);
    const float v = s.visibility;
    auto f = s.update(QRectF(100, 0, 500, 400), kFrame);
    // The fade had not finished, so the frame at x = 0 was kept and the move starts there instead
    // of jumping to 100.
    EXPECT_NEAR(f->x(), 69.6, 0.1);
    EXPECT_GT(s.visibility, v);
    s.reset();
    EXPECT_FALSE(s.hasSampled);
    EXPECT_FALSE(s.frame);
    EXPECT_EQ(s.visibility, 0.0f);
}

TEST(WindowSurfaceLayout, HaloVector) {
    using WindowSurfaceLayout::haloVector;
    const QRectF overlay(0, 0, 1000, 800);
    const QRectF window(100 + 100, 100, 800, 600); // centre 100 points right of the overlay's centre
    // The vector holds the centre offset and half the window's size, multiplied by the scale: 100
    // x 2 = 200, 400 x 2 = 800 and 300 x 2 = 600. A scale below 1 or a NaN counts as 1, as the
    // later cases show.
    EXPECT_EQ(haloVector(window, overlay, 2.0, 1.0f), (WindowSurfaceLayout::HaloVector{200, 0, 800, 600}));
    // A visibility this close to zero gives the empty vector, as does a window half a point wide.
    EXPECT_EQ(haloVector(window, overlay, 2.0, 0.001f), WindowSurfaceLayout::HaloVector{});
    EXPECT_EQ(haloVector(window, overlay, 0.5, 1.0f), (WindowSurfaceLayout::HaloVector{100, 0, 400, 300}));
    EXPECT_EQ(haloVector(window, overlay, std::nan(""), 1.0f), (WindowSurfaceLayout::HaloVector{100, 0, 400, 300}));
    EXPECT_EQ(haloVector(QRectF(0, 0, 0.5, 600), overlay, 1.0, 1.0f), WindowSurfaceLayout::HaloVector{});
}

TEST(WindowSurfaceLayout, MarginReachesTheScreen) {
    using WindowSurfaceLayout::isOnScreen;
    const QRectF screen(0, 0, 1280, 800);
    const QRectF beyond(1280 + 40, 100, 300, 200); // 40 points past the right edge
    // The window starts 40 points past the edge, so it counts while the margin reaches further
    // than that. An empty or infinite frame is refused even with a margin of 48.
    EXPECT_TRUE(isOnScreen(beyond, screen, WindowSurfaceLayout::haloMargin));
    EXPECT_FALSE(isOnScreen(beyond, screen, 0));
    EXPECT_FALSE(isOnScreen(beyond, screen, -100));
    EXPECT_TRUE(isOnScreen(QRectF(100, 100, 300, 200), screen, 0));
    EXPECT_FALSE(isOnScreen(QRectF(100, 100, 0, 200), screen, 48));
    EXPECT_FALSE(isOnScreen(QRectF(100, 100, 300, std::numeric_limits<double>::infinity()), screen, 48));
}

} // namespace
} // namespace vo

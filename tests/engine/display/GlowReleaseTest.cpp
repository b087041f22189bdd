// After a spell without glows the renderer lets go of its OpenGL context, and the next glow still reaches the
// screen (Xvfb, openbox, picom): played through the application's own playback controller.
#include "engine/playback/SystemPlayback.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/render/AuraGlowRenderer.h"
#include "engine/render/GlDevice.h"
#include "tests/support/TestSupport.h"

#include "DesktopShots.h"

#include <gtest/gtest.h>

using namespace vo;
using vo::test::changedPixels;
using vo::test::kScreenWaitMs;
using vo::test::lit;
using vo::test::screenshotShowing;
using vo::test::settledScreenshot;
using vo::test::unchanged;
using vo::test::waitUntil;

namespace {

ScreenEdgeGlowActuator::Options edgeGlow(int durationMs, bool hold) {
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = durationMs,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = hold,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = SurfaceList{AuraSurface::bezel},
                                            .targetWindowID = std::nullopt});
}

} // namespace

TEST(GlowRelease, TheContextIsLetGoAfterTheIdleTimeAndTheNextGlowStillShows) {
    if (!vo::test::fixtureComposites()) GTEST_SKIP() << "the glow needs the fixture's compositor";
    AuraGlowRenderer renderer(&RenderServices::system, &TimerFactory::system(), 0.5);
    VeskPlaybackController controller(systemPlaybackPlatform(renderer));

    bool ended = false;
    ASSERT_TRUE(controller.play(
        edgeGlow(400, false), false, false, [&] { ended = true; }, nullptr, 120));
    EXPECT_TRUE(GlDevice::sharedExists());
    ASSERT_TRUE(waitUntil([&] { return ended; }, kScreenWaitMs)) << "the first glow did not end";
    EXPECT_TRUE(GlDevice::sharedExists()) << "kept for a glow that follows soon";
    ASSERT_TRUE(waitUntil([&] { return renderer.isReleased() && !GlDevice::sharedExists(); }, kScreenWaitMs))
        << "the context was not let go after the idle time";

    // The desktop without a glow, then a held glow built from scratch: its edges light up.
    const QImage before = settledScreenshot();
    ASSERT_TRUE(controller.play(edgeGlow(0, true), false, false, nullptr, nullptr, 120));
    EXPECT_TRUE(GlDevice::sharedExists());
    const int W = before.width(), H = before.height();
    const QRect top(W / 2 - 20, 0, 40, 3), left(0, H / 2 - 20, 3, 40);
    const QImage shot = screenshotShowing([&](const QImage& s) { return lit(before, s, top) && lit(before, s, left); });
    shot.save(QStringLiteral(VO_BINARY_DIR "/glow-after-release.png"));
    EXPECT_TRUE(lit(before, shot, top));
    EXPECT_TRUE(lit(before, shot, left));
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(changedPixels(before.copy(centre), shot.copy(centre)), 0);
    EXPECT_FALSE(renderer.isReleased());

    controller.dismissActive(false);
    const QImage after = screenshotShowing([&](const QImage& s) { return unchanged(before, s, top); });
    EXPECT_EQ(changedPixels(before.copy(top), after.copy(top)), 0) << "the glow left the screen";
}

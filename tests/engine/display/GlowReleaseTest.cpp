// After a spell without glows the renderer lets go of its OpenGL context and unmaps its windows, and the next glow
// still reaches the screen in the same windows (Xvfb, openbox, picom): played through the application's own
// playback controller.
#include "engine/playback/SystemPlayback.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/render/AuraGlowRenderer.h"
#include "engine/render/GlDevice.h"
#include "tests/support/TestSupport.h"

#include "DesktopShots.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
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

// Builds a glow along the screen edges of all displays. A timed one passes its length with hold
// false; a held one passes 0 with hold true and stays until it is dismissed. The surface and the
// agent reappear in the window title that the test looks up.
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

// This process's top-level window with that title, or none.
const QWindow* overlayTitled(const char* title) {
    // The list includes hidden windows, so a match does not prove that the window is on screen.
    // The pointer stays owned by the renderer's side and must not be deleted.
    for (const QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == QLatin1String(title)) return w;
    return nullptr;
}

} // namespace

TEST(GlowRelease, TheContextIsLetGoAfterTheIdleTimeAndTheNextGlowStillShows) {
    // Comes before the renderer is made, so a run without compositing touches no OpenGL context.
    if (!vo::test::fixtureComposites()) GTEST_SKIP() << "the glow needs the fixture's compositor";
    // The last argument is the idle time, kept short so that the release happens within the test.
    // The controller works through the renderer and is declared after it, so it is destroyed
    // first.
    AuraGlowRenderer renderer(&RenderServices::system, &TimerFactory::system(), 0.5);
    VeskPlaybackController controller(systemPlaybackPlatform(renderer));

    bool ended = false;
    ASSERT_TRUE(controller.play(
        edgeGlow(400, false), false, false, [&] { ended = true; }, nullptr, 120));
    EXPECT_TRUE(GlDevice::sharedExists());
    const QWindow* edge = overlayTitled("vivad-ozuv:bezel:claude");
    ASSERT_TRUE(edge);
    // Keeps the window's number rather than relying on its title, which no longer finds the window
    // once the renderer has released it.
    const WId edgeNumber = edge->winId();
    ASSERT_TRUE(waitUntil([&] { return ended; }, kScreenWaitMs)) << "the first glow did not end";
    // Checked straight after the end callback, before the idle time can run out: ending a glow
    // must not itself drop the context.
    EXPECT_TRUE(GlDevice::sharedExists()) << "kept for a glow that follows soon";
    ASSERT_TRUE(waitUntil([&] { return renderer.isReleased() && !GlDevice::sharedExists(); }, kScreenWaitMs))
        << "the context was not let go after the idle time";
    // Its window stays, unmapped, for the next device.
    EXPECT_FALSE(overlayTitled("vivad-ozuv:bezel:claude"));
    // The title lookup fails by now, so the window is recognised by its number among all top-level
    // windows, and none of them may be visible.
    const auto windows = QGuiApplication::topLevelWindows();
    EXPECT_TRUE(
        std::any_of(windows.begin(), windows.end(), [&](const QWindow* w) { return w->winId() == edgeNumber; }));
    for (const QWindow* w : windows) EXPECT_FALSE(w->isVisible()) << w->title().toStdString() << " still mapped";

    // The desktop without a glow, then a held glow built from scratch: its edges light up.
    const QImage before = settledScreenshot();
    // The glow is held, so it cannot run out while the test waits for a screenshot.
    ASSERT_TRUE(controller.play(edgeGlow(0, true), false, false, nullptr, nullptr, 120));
    EXPECT_TRUE(GlDevice::sharedExists());
    const int W = before.width(), H = before.height();
    // Strips 40 pixels long and 3 deep in the middle of the top and left edges. With the default
    // share of 0.75, more than 90 of the 120 pixels must differ to count as lit.
    const QRect top(W / 2 - 20, 0, 40, 3), left(0, H / 2 - 20, 3, 40);
    // Waits for both edges in the same picture, since the two expectations below judge this one
    // screenshot.
    const QImage shot = screenshotShowing([&](const QImage& s) { return lit(before, s, top) && lit(before, s, left); });
    shot.save(QStringLiteral(VO_BINARY_DIR "/glow-after-release.png"));
    EXPECT_TRUE(lit(before, shot, top));
    EXPECT_TRUE(lit(before, shot, left));
    // The middle half of the screen must match exactly, which holds only because the picture taken
    // before the glow had settled.
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(changedPixels(before.copy(centre), shot.copy(centre)), 0);
    EXPECT_FALSE(renderer.isReleased());
    const QWindow* again = overlayTitled("vivad-ozuv:bezel:claude");
    ASSERT_TRUE(again);
    // An equal number shows that the release unmapped the window without destroying it.
    EXPECT_EQ(again->winId(), edgeNumber) << "the kept window is shown again, not a new one made";

    controller.dismissActive(false);
    // Dismissal need not clear the screen at once, so screenshots are taken until the top strip
    // matches the earlier picture. If the wait runs out, the last picture fails the expectation
    // below.
    const QImage after = screenshotShowing([&](const QImage& s) { return unchanged(before, s, top); });
    EXPECT_EQ(changedPixels(before.copy(top), after.copy(top)), 0) << "the glow left the screen";
}

// A real glow on a real desktop (Xvfb, openbox, picom): overlay windows drawn by the shared OpenGL context,
// checked on a screenshot of the root window.
#include "engine/render/AuraGlowRenderer.h"
#include "engine/render/GlDevice.h"
#include "platform/Compositor.h"
#include "platform/MediaClock.h"
#include "platform/ProcessTable.h"
#include "platform/X11WindowServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/TestSupport.h"
#include "DesktopShots.h"

using namespace vo;
using vo::test::changedPixels;
using vo::test::fixtureComposites;
using vo::test::kScreenWaitMs;
using vo::test::lit;
using vo::test::rootScreenshot;
using vo::test::screenshotShowing;
using vo::test::settledScreenshot;
using vo::test::unchanged;

namespace {

ScreenEdgeGlowActuator::Options bezelGlow(int durationMs) {
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = durationMs,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = false,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = std::nullopt,
                                            .targetWindowID = std::nullopt});
}

} // namespace

TEST(OverlayGlow, CompositorProbeSeesTheFixturesCompositor) {
    EXPECT_EQ(CompositorProbe::system().isCompositing(), fixtureComposites());
}

TEST(OverlayGlow, BezelGlowLightsTheScreenEdgesAndLeavesTheCentreUntouched) {
    if (!fixtureComposites()) {
        // Without a compositing manager the glow is reported unavailable rather than painting black overlays.
        AuraGlowRenderer renderer;
        testing::internal::CaptureStderr();
        EXPECT_EQ(renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, bezelGlow(2000)), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("glow: no compositing manager is running"),
                  std::string::npos);
        return;
    }
    AuraGlowRenderer renderer;
    const auto options = bezelGlow(3000);
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(options.display, options.shape, options.surfaces, std::nullopt);
    ASSERT_TRUE(overlays);
    ASSERT_FALSE(overlays->isEmpty());
    EXPECT_GE(overlays->maxFramesPerSecond(), 30);

    // Drive frames like the session's timer; a held glow is fully in after 0.35 s whatever the machine's speed.
    MonotonicClock& clock = MonotonicClock::shared();
    const double start = clock.now();
    int64_t presented = 0;
    GlowFrameValues frame;
    frame.startTime = start;
    frame.shaderDuration = -1.0f;

    // The desktop as it looks with the overlays mapped but fully transparent (the compositor paints from now on).
    frame.opacity = 0;
    for (int i = 0; i < 3; ++i) {
        frame.now = clock.now();
        overlays->renderFrame(frame);
        vo::test::spinFor(100);
    }
    const QImage before = settledScreenshot();
    ASSERT_FALSE(before.isNull());
    frame.opacity = 1;
    int frames = 0;
    while (clock.now() - start < 0.8 || frames < 10) {
        frame.now = clock.now();
        presented += overlays->renderFrame(frame);
        ++frames;
        vo::test::spinFor(10);
    }
    // A settled edge is drawn at the steady rate, not on every call: some frames, not all, reach the screen.
    EXPECT_GT(presented, 0) << "frames reached the screen";
    const int W = before.width(), H = before.height();
    const QRect edges[4] = {QRect(0, H / 2 - 20, 3, 40), QRect(W - 3, H / 2 - 20, 3, 40), QRect(W / 2 - 20, 0, 40, 3),
                            QRect(W / 2 - 20, H - 3, 40, 3)};
    const QImage shot = screenshotShowing([&](const QImage& s) {
        return std::all_of(std::begin(edges), std::end(edges), [&](const QRect& e) { return lit(before, s, e); });
    });
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(VO_BINARY_DIR "/overlay-bezel-screenshot.png");
    shot.save(path);

    for (const QRect& edge : edges)
        EXPECT_GT(changedPixels(before.copy(edge), shot.copy(edge)), edge.width() * edge.height() * 3 / 4)
            << "edge lit at " << edge.x() << "," << edge.y();
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(shot.copy(centre), before.copy(centre)) << "the centre is untouched";

    // Fading to alpha 0 clears the screen again; closing removes the windows.
    overlays->setAlpha(0.0);
    const QImage cleared = screenshotShowing([&](const QImage& s) {
        return std::all_of(std::begin(edges), std::end(edges), [&](const QRect& e) { return unchanged(before, s, e); });
    });
    for (const QRect& edge : edges) EXPECT_EQ(changedPixels(before.copy(edge), cleared.copy(edge)), 0);
    overlays->close();
    EXPECT_TRUE(overlays->isEmpty());
}

namespace {

// Renders a held glow until it is fully in and answers the screenshot; `before` is taken with the overlays
// mapped but transparent.
QImage glowShot(GlowOverlays& overlays, QImage& before) {
    MonotonicClock& clock = MonotonicClock::shared();
    GlowFrameValues frame;
    frame.startTime = clock.now();
    frame.shaderDuration = -1.0f;
    frame.opacity = 0;
    for (int i = 0; i < 3; ++i) {
        frame.now = clock.now();
        overlays.renderFrame(frame);
        vo::test::spinFor(100);
    }
    before = settledScreenshot();
    frame.opacity = 1;
    int frames = 0;
    while (clock.now() - frame.startTime < 1.0 || frames < 10) {
        frame.now = clock.now();
        overlays.renderFrame(frame);
        ++frames;
        vo::test::spinFor(10);
    }
    // Up once the glow has reached the screen.
    return screenshotShowing([&](const QImage& s) { return changedPixels(before, s) > 0; });
}

} // namespace

TEST(OverlayGlow, WindowHaloHugsARealTerminalWindowInsideItsEdge) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "60x16+300+200", "-bg", "black", "-e", "sleep", "60"});
    ASSERT_TRUE(xterm.waitForStarted(vo::test::kEventWaitMs));
    const std::string pid = std::to_string(xterm.processId());
    auto services = [pid] {
        RenderServices s = RenderServices::system();
        s.environment = [pid] {
            Environment e = processEnvironment();
            e["VIVAD_OZUV_WINDOW_PID"] = pid;
            return e;
        };
        return s;
    };
    std::optional<WindowLocator::TrackedWindow> window;
    const WindowSystem sys{X11WindowServer::system(), LinuxProcessTable::shared()};
    ASSERT_TRUE(vo::test::waitUntil([&] {
        WindowLocator::LocateInputs in;
        in.ancestors = std::vector<int32_t>{};
        window = WindowLocator::locate(sys, services().environment(), in);
        return window.has_value();
    }));
    vo::test::spinFor(300);

    AuraGlowRenderer renderer(services);
    auto options = bezelGlow(3000);
    options.surfaces = SurfaceList{AuraSurface::window};
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(DisplayTarget::window, options.shape, options.surfaces, std::nullopt);
    ASSERT_TRUE(overlays);
    QImage before;
    const QImage shot = glowShot(*overlays, before);
    shot.save(QStringLiteral(VO_BINARY_DIR "/overlay-window-screenshot.png"));
    overlays->close();
    xterm.kill();
    xterm.waitForFinished(3000);

    // The terminal's frame in the screenshot's top-left coordinates.
    const QRect w = flipVertically(window->frameAppKit, shot.height()).toRect();
    vo::test::expectHaloInsideEdges(before, shot, w);
    const QRect outside(w.right() + 12, w.center().y() - 10, 6, 20);
    EXPECT_EQ(changedPixels(before.copy(outside), shot.copy(outside)), 0) << "nothing outside the window";
}

TEST(OverlayGlow, PointerRibbonFollowsTheRealPointer) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    auto moveTo = [](int x, int y) {
        QProcess p;
        p.start("xdotool", {"mousemove", QString::number(x), QString::number(y)});
        p.waitForFinished(vo::test::kEventWaitMs);
    };
    moveTo(300, 400);

    AuraGlowRenderer renderer;
    auto options = bezelGlow(3000);
    options.display = DisplayTarget::cursor;
    options.surfaces = SurfaceList{AuraSurface::pointer};
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(options.display, options.shape, options.surfaces, std::nullopt);
    ASSERT_TRUE(overlays);

    MonotonicClock& clock = MonotonicClock::shared();
    GlowFrameValues frame;
    frame.startTime = clock.now();
    frame.shaderDuration = -1.0f;
    frame.opacity = 0;
    for (int i = 0; i < 3; ++i) {
        frame.now = clock.now();
        overlays->renderFrame(frame);
        vo::test::spinFor(100);
    }
    const QImage before = settledScreenshot();
    // Sweep the pointer rightwards along y = 400 (top-left coordinates) while drawing, then stop at x = 500.
    // Frames are a steady 60 per second of glow time however long each step takes here: the trail ages with the
    // frames' clock, and a busy machine must not age it past its length.
    frame.opacity = 1;
    frame.now = clock.now();
    for (int x = 300; x <= 500; x += 8) {
        moveTo(x, 400);
        frame.now += 1.0 / 60;
        overlays->renderFrame(frame);
        vo::test::spinFor(5);
    }
    // The last frame comes from overlays rebuilt as after a screen change: the trail behind the pointer is still
    // there (a fresh tracker would start with the pointer alone).
    auto rebuilt = env->makeItems(options.display, options.shape, options.surfaces, std::nullopt);
    ASSERT_TRUE(rebuilt);
    overlays->close();
    int deferredPresents = 0;
    rebuilt->setOnDeferredPresent([&] { ++deferredPresents; });
    frame.now += 1.0 / 60;
    const int presented = rebuilt->renderFrame(frame); // put up the moment the new window is exposed
    EXPECT_TRUE(vo::test::waitUntil([&] { return presented > 0 || deferredPresents > 0; }, kScreenWaitMs))
        << "the rebuilt overlay's frame never reached its window";
    const QRect atTip(496, 396, 8, 8);
    const QRect behind(440, 396, 20, 8);
    const QImage shot = screenshotShowing([&](const QImage& s) {
        return changedPixels(before.copy(atTip), s.copy(atTip)) > 10 &&
               changedPixels(before.copy(behind), s.copy(behind)) > 20;
    });
    shot.save(QStringLiteral(VO_BINARY_DIR "/overlay-pointer-screenshot.png"));
    rebuilt->close();

    EXPECT_GT(changedPixels(before.copy(atTip), shot.copy(atTip)), 10) << "lit at the pointer";
    EXPECT_GT(changedPixels(before.copy(behind), shot.copy(behind)), 20) << "the trail behind the pointer";
    const QRect farAway(900, 100, 40, 40);
    EXPECT_EQ(changedPixels(before.copy(farAway), shot.copy(farAway)), 0) << "clear far from the pointer";
    const QRect below(480, 480, 40, 20);
    EXPECT_EQ(changedPixels(before.copy(below), shot.copy(below)), 0) << "clear below the path";
}

TEST(OverlayGlow, AFrameAskedForBeforeTheWindowsAreMappedIsShownWhenTheyAreExposed) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    // The windows an earlier glow left are kept mapped (they draw at once): this is about new windows.
    if (auto device = GlDevice::shared())
        while (device->takeSpareWindow([](const QWindow&) { return true; })) {
        }
    const QImage before = settledScreenshot(); // what an earlier glow's closed windows covered is repainted
    ASSERT_FALSE(before.isNull());

    AuraGlowRenderer renderer;
    const auto options = bezelGlow(3000);
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(options.display, options.shape, options.surfaces, std::nullopt);
    ASSERT_TRUE(overlays);
    int deferredPresents = 0;
    overlays->setOnDeferredPresent([&] { ++deferredPresents; });

    // One frame of a glow that is fully in, asked for right after the windows were made: none is exposed yet, so
    // nothing reaches the screen now. No further frame is drawn.
    MonotonicClock& clock = MonotonicClock::shared();
    GlowFrameValues frame;
    frame.now = clock.now();
    frame.startTime = frame.now - 1.0;
    frame.shaderDuration = -1.0f;
    frame.opacity = 1;
    EXPECT_EQ(overlays->renderFrame(frame), 0) << "the windows are not exposed yet";
    EXPECT_EQ(deferredPresents, 0);

    // Exposure puts that frame up (not a blank one), and says so once per window.
    ASSERT_TRUE(vo::test::waitUntil([&] { return deferredPresents > 0; }, kScreenWaitMs));
    const int W = before.width(), H = before.height();
    const QRect edges[2] = {QRect(0, H / 2 - 20, 3, 40), QRect(W / 2 - 20, 0, 40, 3)};
    const QImage shot =
        screenshotShowing([&](const QImage& s) { return lit(before, s, edges[0]) && lit(before, s, edges[1]); });
    EXPECT_EQ(deferredPresents, 1) << "one bezel window, presented once";
    shot.save(QStringLiteral(VO_BINARY_DIR "/overlay-deferred-screenshot.png"));
    for (const QRect& edge : edges)
        EXPECT_GT(changedPixels(before.copy(edge), shot.copy(edge)), edge.width() * edge.height() * 3 / 4)
            << "edge lit at " << edge.x() << "," << edge.y();
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(changedPixels(before.copy(centre), shot.copy(centre)), 0) << "the centre is untouched";

    // A frame drawn once the window is up is an ordinary frame: it reaches the screen at once, and no deferred
    // present follows.
    frame.now = clock.now();
    EXPECT_EQ(overlays->renderFrame(frame), 1);
    vo::test::spinFor(100);
    EXPECT_EQ(deferredPresents, 1);
    overlays->close();
}

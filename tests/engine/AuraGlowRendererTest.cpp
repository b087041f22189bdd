// The playback session's renderer over the render items: frames counted only when they reach the screen, the
// trackers moving the ribbon and the halo, alpha changes redrawn, and this application's windows left alone.
#include "RenderFakes.h"
#include "engine/render/AuraGlowRenderer.h"
#include "platform/fakes/FakeTimers.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

GlowFrameValues frameAt(double now, double opacity = 1) {
    GlowFrameValues f;
    f.now = now;
    f.startTime = 100;
    f.shaderDuration = 2;
    f.opacity = opacity;
    return f;
}

// A renderer on a fake desktop whose device releases are counted, with the 30 ms idle time of the release tests.
struct CountedReleaseRig {
    FakeDesktop d;
    FakeClock clock;
    FakeTimerFactory timers{clock};
    int released = 0;
    AuraGlowRenderer renderer{[this] {
                                  RenderServices s = d.services();
                                  s.releaseDevice = [this](const std::function<void()>& done) {
                                      ++released;
                                      done();
                                  };
                                  return s;
                              },
                              &timers, 30};
};

// The overlays of a red glow on the screen edge and the pointer ribbon; null when they cannot be made.
std::unique_ptr<GlowOverlays> edgeAndPointer(AuraGlowRenderer& renderer) {
    auto env = renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());
    if (!env) return nullptr;
    return env->makeItems(DisplayTarget::all, AuraShape::bezel, SurfaceList{AuraSurface::bezel, AuraSurface::pointer},
                          std::nullopt);
}

} // namespace

TEST(AuraGlowRenderer, FramesCountOnlyWhenTheyReachTheScreen) {
    FakeDesktop d;
    d.screens.list.push_back(FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1));
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto options = FakeDesktop::options();
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    ASSERT_TRUE(overlays);
    EXPECT_EQ(overlays->maxFramesPerSecond(), 60);
    EXPECT_EQ(overlays->renderFrame(frameAt(101)), 2);
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.time, 1.0f);
    EXPECT_EQ(d.gpu->lastUniforms.colorCount, 6) << "one colour becomes six stops";

    d.windows->made[0]->exposed = false;
    EXPECT_EQ(overlays->renderFrame(frameAt(101.1)), 1);
    // A frame kept for a window still being mapped is on its way to the screen.
    EXPECT_FALSE(overlays->framePending());
    d.windows->made[0]->pendingFrame = true;
    EXPECT_TRUE(overlays->framePending());

    // Alpha lives in the shader: a new alpha is a new frame.
    const int before = d.gpu->frames;
    overlays->setAlpha(0);
    EXPECT_EQ(d.gpu->frames, before + 1);
    EXPECT_DOUBLE_EQ(d.windows->made[1]->alpha(), 0.0);

    overlays->close();
    EXPECT_TRUE(overlays->isEmpty());
    EXPECT_EQ(overlays->maxFramesPerSecond(), 0);
    EXPECT_TRUE(d.windows->made[0]->closed && d.windows->made[1]->closed);
}

TEST(AuraGlowRenderer, NothingToShowOrNoColourGivesNothing) {
    FakeDesktop d;
    AuraGlowRenderer renderer([&] { return d.services(); });
    EXPECT_EQ(renderer.makeEnvironment({}, FakeDesktop::options()), nullptr);
    d.screens.list.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options()), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST(AuraGlowRenderer, PointerRibbonFollowsThePointerOntoAnotherScreenUnlessFading) {
    FakeDesktop d;
    d.screens.list.push_back(FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1));
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto env = renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());
    auto overlays = env->makeItems(DisplayTarget::cursor, AuraShape::pointer, std::nullopt, std::nullopt);
    ASSERT_TRUE(overlays);
    ASSERT_EQ(d.windows->made.size(), 1u);

    d.pointer = QPointF(2000, 500);
    auto fading = frameAt(101);
    fading.fading = true;
    overlays->renderFrame(fading);
    EXPECT_EQ(d.windows->made.size(), 1u) << "no move while fading";

    overlays->renderFrame(frameAt(101.02));
    ASSERT_EQ(d.windows->made.size(), 2u);
    EXPECT_TRUE(d.windows->made[0]->closed);
    EXPECT_EQ(d.windows->made[1]->overlayPlacement.frame, QRectF(1440, 0, 1920, 1080));
    EXPECT_EQ(d.gpu->lastTrail.count, 1);
}

TEST(AuraGlowRenderer, TheSearchSkipsOurOwnWindowsButAGivenNumberIsUsed) {
    FakeDesktop d;
    d.processes.self = 4242;
    d.processes.addProcess(4242, "vivad-ozuv", 300);
    d.processes.addProcess(300, "xterm", 1);
    d.addWindow(11, 4242, QRectF(0, 0, 900, 700));
    d.addWindow(12, 300, QRectF(200, 200, 600, 400));
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto env = renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());

    // No window given: the search finds the terminal among our ancestors, never our own window.
    auto overlays =
        env->makeItems(DisplayTarget::window, AuraShape::bezel, SurfaceList{AuraSurface::window}, std::nullopt);
    ASSERT_TRUE(overlays);
    overlays->renderFrame(frameAt(101));
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.notchRect[2], 600.0f) << "the terminal, half its width at scale 2";
    // The terminal moves: the halo follows it (the tracker follows window 12, not ours).
    d.windowServer.windows[1].rootBounds = flipVertically(QRectF(300, 200, 600, 400), 900);
    for (int i = 1; i <= 20; ++i) overlays->renderFrame(frameAt(101 + i / 60.0));
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.notchRect[0], 2 * (600.0f - 720.0f));
    overlays->close();

    // The studio's own window, given by number (a studio preview): the halo surrounds it and follows it.
    const WindowLocator::TrackedWindow ours{11, 4242, QRectF(0, 0, 900, 700)};
    overlays = env->makeItems(DisplayTarget::window, AuraShape::bezel, SurfaceList{AuraSurface::window}, ours);
    ASSERT_TRUE(overlays);
    overlays->renderFrame(frameAt(102));
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.notchRect[2], 900.0f) << "our window, half its width at scale 2";
    EXPECT_LE(d.gpu->lastUniforms.notchScale, -100.0f) << "a window halo, not the screen-edge fallback";
}

TEST(AuraGlowRenderer, TrackersCarryOnAcrossARebuild) {
    // A screen change rebuilds the overlays; the pointer's trail and the halo's smoothing go on where they were.
    // Two identical glows play the same frames; one is rebuilt before its last frame, the other not.
    const SurfaceList both{AuraSurface::pointer, AuraSurface::window};
    struct Glow {
        FakeDesktop d;
        AuraGlowRenderer renderer{[this] { return d.services(); }};
        std::unique_ptr<GlowEnvironment> env;
        std::unique_ptr<GlowOverlays> overlays;
    };
    auto start = [&](Glow& g) {
        g.d.processes.self = 4242;
        g.d.processes.addProcess(4242, "vivad-ozuv", 300);
        g.d.processes.addProcess(300, "xterm", 1);
        g.d.addWindow(12, 300, QRectF(200, 200, 600, 400));
        g.env = g.renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());
        g.overlays = g.env->makeItems(DisplayTarget::cursor, AuraShape::pointer, both, std::nullopt);
        ASSERT_TRUE(g.overlays);
        double t = 101;
        for (int i = 0; i < 12; ++i, t += 1.0 / 60) {
            g.d.pointer = QPointF(100 + 30 * i, 300);
            g.overlays->renderFrame(frameAt(t));
        }
        // The window starts moving: the smoother eases towards the new frame.
        g.d.windowServer.windows[0].rootBounds = flipVertically(QRectF(500, 200, 600, 400), 900);
        g.overlays->renderFrame(frameAt(t));
    };
    const double last = 101 + 13.0 / 60;
    Glow twin, d;
    twin.d.gpu->id = 8; // a device of its own, not the program cache's
    start(twin);
    start(d);
    twin.overlays->renderFrame(frameAt(last));
    const auto expected = twin.d.gpu->lastDrawn(2);

    auto rebuilt = d.env->makeItems(DisplayTarget::cursor, AuraShape::pointer, both, std::nullopt);
    d.overlays->close();
    ASSERT_TRUE(rebuilt);
    rebuilt->renderFrame(frameAt(last));
    const auto got = d.d.gpu->lastDrawn(2);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].trail.count, expected[i].trail.count) << "item " << i;
        EXPECT_GT(expected[i].uniforms.notchScale <= -100 ? 2 : expected[i].trail.count, 1) << "a trail, item " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[i].uniforms.notchRect[k], expected[i].uniforms.notchRect[k])
                << "item " << i << "." << k;
    }
}

// Between glows the GPU set-up stays for the next one; after the idle time without a glow it is let go (the
// program is compiled again by the next glow), and a glow that starts in the meantime keeps it.
TEST(AuraGlowRenderer, LetsGoOfTheGpuSetUpOnlyAfterTheIdleTimeWithoutGlows) {
    CountedReleaseRig rig;
    auto& [d, clock, timers, released, renderer] = rig;
    const auto options = FakeDesktop::options();
    const auto colors = ScreenEdgeGlowActuator::parseColors(options);
    EXPECT_TRUE(renderer.isReleased()) << "nothing is made before the first glow";

    auto first = renderer.makeEnvironment(colors, options);
    auto second = renderer.makeEnvironment(colors, options); // a glow fading out while the next starts
    ASSERT_TRUE(first && second);
    EXPECT_EQ(d.gpu->compiles, 1);
    EXPECT_EQ(renderer.liveGlows(), 2);
    first.reset();
    timers.advance(60);
    EXPECT_EQ(released, 0) << "a glow is still alive";

    second.reset();
    EXPECT_EQ(renderer.liveGlows(), 0);
    timers.advance(29);
    EXPECT_EQ(released, 0) << "not before the idle time";
    auto third = renderer.makeEnvironment(colors, options); // a glow within the idle time uses what is there
    EXPECT_EQ(d.gpu->compiles, 1);
    timers.advance(60);
    EXPECT_EQ(released, 0);
    third.reset();
    timers.advance(30);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(renderer.isReleased());
    timers.advance(300);
    EXPECT_EQ(released, 1) << "released once, not again and again";

    // The next glow builds its program again.
    auto fourth = renderer.makeEnvironment(colors, options);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(d.gpu->compiles, 2);
    EXPECT_FALSE(renderer.isReleased());
}

// The application's own renderer (its default idle time): a glow that follows the last within seconds finds the
// set-up as the last left it (no program built again, the same device), and the set-up is let go well within a
// minute of quiet, so that the memory held after glows stays small.
TEST(AuraGlowRenderer, TheApplicationsRendererKeepsItsSetUpForTheNextGlowOfARun) {
    FakeDesktop d;
    FakeClock clock;
    FakeTimerFactory timers{clock};
    int released = 0;
    AuraGlowRenderer renderer(
        [&] {
            RenderServices s = d.services();
            s.releaseDevice = [&](const std::function<void()>& done) {
                ++released;
                done();
            };
            return s;
        },
        &timers);
    const auto options = FakeDesktop::options();
    const auto colors = ScreenEdgeGlowActuator::parseColors(options);
    for (const double gap : {1.0, 4.0, 10.0}) {
        SCOPED_TRACE(gap);
        renderer.makeEnvironment(colors, options).reset();
        timers.advance(gap);
        EXPECT_EQ(released, 0) << "let go before the next glow of a run";
        EXPECT_FALSE(renderer.isReleased());
    }
    EXPECT_EQ(d.gpu->compiles, 1) << "every glow of the run drew with the first one's programs";
    timers.advance(45);
    EXPECT_EQ(released, 1) << "still held after a spell of quiet";
    EXPECT_TRUE(renderer.isReleased());
}

// A glow whose set-up fails once the device is made (no screen to draw on, a program that does not build) leaves
// nothing behind: the device it woke is let go after the idle time like after any glow, but not while another
// glow still draws with it.
TEST(AuraGlowRenderer, AGlowThatCannotBeSetUpLetsGoOfTheDeviceItWoke) {
    struct Case {
        const char* name;
        std::function<void(FakeDesktop&)> breakSetUp;
    };
    const Case cases[] = {
        {"no screen", [](FakeDesktop& d) { d.screens.list.clear(); }},
        {"compile error", [](FakeDesktop& d) { d.gpu->compileError = "0:1: syntax error"; }},
        {"link error", [](FakeDesktop& d) { d.gpu->linkError = "no main"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedReleaseRig rig;
        auto& [d, clock, timers, released, renderer] = rig;
        const auto options = FakeDesktop::options();
        c.breakSetUp(d);
        testing::internal::CaptureStderr();
        EXPECT_EQ(renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options), nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(renderer.liveGlows(), 0);
        EXPECT_FALSE(renderer.isReleased()) << "a device was woken";
        timers.advance(29);
        EXPECT_EQ(released, 0) << "not before the idle time";
        timers.advance(1);
        EXPECT_EQ(released, 1);
        EXPECT_TRUE(renderer.isReleased());
        timers.advance(300);
        EXPECT_EQ(released, 1);
    }
}

TEST(AuraGlowRenderer, AFailedSetUpBesideALiveGlowLeavesTheDeviceToThatGlow) {
    CountedReleaseRig rig;
    auto& [d, clock, timers, released, renderer] = rig;
    const auto options = FakeDesktop::options();
    const auto colors = ScreenEdgeGlowActuator::parseColors(options);
    auto glow = renderer.makeEnvironment(colors, options);
    ASSERT_TRUE(glow);
    const auto screens = d.screens.list;
    d.screens.list.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderer.makeEnvironment(colors, options), nullptr);
    testing::internal::GetCapturedStderr();
    timers.advance(60);
    EXPECT_EQ(released, 0) << "the live glow still draws with the device";
    EXPECT_EQ(renderer.liveGlows(), 1);
    glow.reset();
    timers.advance(30);
    EXPECT_EQ(released, 1);
    timers.advance(300);
    EXPECT_EQ(released, 1);
}

TEST(AuraGlowRenderer, WithoutTimersNothingIsReleased) {
    FakeDesktop d;
    int released = 0;
    AuraGlowRenderer renderer([&] {
        RenderServices s = d.services();
        s.releaseDevice = [&](const std::function<void()>& done) {
            ++released;
            done();
        };
        return s;
    });
    const auto options = FakeDesktop::options();
    renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options).reset();
    EXPECT_EQ(renderer.liveGlows(), 0);
    EXPECT_FALSE(renderer.isReleased());
    EXPECT_EQ(released, 0);
}

// Once a held glow has faded in, the screen edge drifts at the steady rate while the pointer ribbon beside it
// still follows every move of the pointer at the timer's rate; a ribbon at rest breathes at the steady rate.
TEST(AuraGlowRenderer, ASettledHeldGlowDrawsOnlyWhatMoves) {
    FakeDesktop d;
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto overlays = edgeAndPointer(renderer);
    ASSERT_TRUE(overlays);
    overlays->renderFrame(frameAt(100)); // the edge's first lit frame; the ribbon's overlay follows it
    overlays->renderFrame(frameAt(100.01));
    ASSERT_EQ(d.windows->made.size(), 2u);
    const auto framesOf = [&](bool pointer) {
        int n = 0;
        for (const auto& f : d.gpu->drawn) n += (f.uniforms.notchScale < 0) == pointer;
        return n;
    };
    const auto play = [&](double from, double seconds, bool moving) {
        const int edge = framesOf(false), pointer = framesOf(true);
        for (int k = 0; k < int(seconds * 60); ++k) {
            if (moving) d.pointer = QPointF(100 + 5 * k, 100);
            auto frame = frameAt(from + k / 60.0);
            frame.shaderDuration = -1;
            overlays->renderFrame(frame);
        }
        return std::pair{framesOf(false) - edge, framesOf(true) - pointer};
    };
    const auto [edgeFadingIn, pointerFadingIn] = play(100.02, 0.5, false);
    EXPECT_EQ(edgeFadingIn, 30) << "every tick while fading in";
    EXPECT_EQ(pointerFadingIn, 30);
    play(100.52, 0.98, false); // the ribbon comes to rest
    const auto [edgeAtRest, pointerAtRest] = play(101.5, 1, false);
    EXPECT_EQ(edgeAtRest, 30) << "the steady rate";
    EXPECT_EQ(pointerAtRest, 30) << "a ribbon at rest breathes at the steady rate";
    const auto [edgeMoving, pointerMoving] = play(102.5, 1, true);
    EXPECT_EQ(edgeMoving, 30);
    EXPECT_EQ(pointerMoving, 60) << "a moving pointer is followed at every tick";
}

// The frames of one tick, and a frame drawn again at a new opacity, reach the device between one begin and one end,
// so that it can send every window's frame to the screen together.
TEST(AuraGlowRenderer, TheFramesOfATickAreBracketedTogether) {
    FakeDesktop d;
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto overlays = edgeAndPointer(renderer);
    ASSERT_TRUE(overlays);
    overlays->renderFrame(frameAt(100));
    overlays->renderFrame(frameAt(100.01));
    ASSERT_EQ(d.windows->made.size(), 2u);
    d.gpu->calls.clear();
    overlays->renderFrame(frameAt(100.2));
    EXPECT_EQ(d.gpu->calls, "(ff)") << "the edge and the ribbon in one bracket";
    d.gpu->calls.clear();
    overlays->setAlpha(0.5);
    EXPECT_EQ(d.gpu->calls, "(ff)");
}

// The session's timer runs at the screen's rate only while a frame asks for it: while the glow comes up, while
// the pointer moves (with or without reduced motion) and for a timed ribbon's brief beats; a held ribbon at rest
// and the screen edge beside it are drawn at the steady rate.
TEST(AuraGlowRenderer, OnlyARisingOrMovingLookAsksForTheScreensRate) {
    struct Case {
        const char* name;
        bool held, reducedMotion;
    } cases[] = {{"held", true, false}, {"held, reduced motion", true, true}, {"timed", false, false}};
    for (const auto& c : cases) {
        FakeDesktop d;
        AuraGlowRenderer renderer([&] { return d.services(); });
        auto overlays = edgeAndPointer(renderer);
        ASSERT_TRUE(overlays) << c.name;
        const auto tick = [&](double t) {
            auto frame = frameAt(100 + t);
            frame.shaderDuration = c.held ? -1 : 30;
            frame.reducedMotion = c.reducedMotion;
            overlays->renderFrame(frame);
        };
        tick(0);
        tick(0.01);
        ASSERT_EQ(d.windows->made.size(), 2u) << c.name;
        tick(0.1);
        EXPECT_TRUE(overlays->needsScreenRate()) << c.name << ": coming up";
        for (int k = 0; k < 90; ++k) tick(0.2 + k / 60.0);
        EXPECT_EQ(overlays->needsScreenRate(), !c.held) << c.name << ": at rest";
        d.pointer = QPointF(160, 120);
        tick(1.8);
        EXPECT_TRUE(overlays->needsScreenRate()) << c.name << ": the pointer moved";
    }
}

// With other surfaces beside it, the screen edge lights first: the pointer ribbon's and the window halo's overlays
// (a window, a context and its programs' first compilation each) are made only once the edge has shown a lit
// frame, or after a short while when the edge's window is not shown yet; alone, a surface is made at once.
TEST(AuraGlowRenderer, TheScreenEdgeLightsBeforeTheOtherSurfacesAreSetUp) {
    struct Case {
        const char* name;
        SurfaceList surfaces;
        bool edgeShown;
        double laterAt; // glow time of the frame after which the later overlays exist (0: made with the edge)
    };
    const Case cases[] = {
        {"edge and ribbon", {AuraSurface::bezel, AuraSurface::pointer}, true, 0.01},
        {"edge not shown yet", {AuraSurface::bezel, AuraSurface::pointer}, false, 0.25},
        {"ribbon alone", {AuraSurface::pointer}, true, 0},
        {"edge alone", {AuraSurface::bezel}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop d;
        AuraGlowRenderer renderer([&] { return d.services(); });
        auto env = renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());
        ASSERT_TRUE(env);
        auto overlays = env->makeItems(DisplayTarget::all, AuraShape::bezel, c.surfaces, std::nullopt);
        ASSERT_TRUE(overlays);
        const std::size_t all = c.surfaces.size();
        ASSERT_EQ(d.windows->made.size(), c.laterAt > 0 ? 1u : all);
        EXPECT_EQ(d.windows->made[0]->title().rfind(c.laterAt > 0 ? "vivad-ozuv:bezel" : "vivad-ozuv:", 0), 0u);
        d.windows->made[0]->exposed = c.edgeShown;
        // The first frame at the glow's start is transparent: it lights nothing, so nothing more is made.
        overlays->renderFrame(frameAt(100));
        for (double t = 0.01; t < 0.3; t += 0.01) {
            const std::size_t before = d.gpu->drawn.size();
            overlays->renderFrame(frameAt(100 + t));
            const bool madeBefore = c.laterAt == 0 || t > c.laterAt + 0.005;
            const bool madeNow = c.laterAt == 0 || t > c.laterAt - 0.005;
            if (madeBefore) {
                // Every surface is drawn, the screen edge first.
                ASSERT_EQ(d.gpu->drawn.size() - before, c.edgeShown ? all : all - 1) << "at " << t;
                if (c.edgeShown && c.laterAt > 0) {
                    EXPECT_EQ(d.gpu->drawn[before].uniforms.notchScale, 0.0f);
                }
            }
            EXPECT_EQ(d.windows->made.size(), madeNow ? all : 1u) << "at " << t;
        }
        overlays->close();
    }
}

TEST(AuraGlowRenderer, OverlaysClosedBeforeTheEdgeLitMakeNothingMore) {
    FakeDesktop d;
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto env = renderer.makeEnvironment({RGB::clamped(1, 0, 0)}, FakeDesktop::options());
    auto overlays = env->makeItems(DisplayTarget::all, AuraShape::bezel,
                                   SurfaceList{AuraSurface::bezel, AuraSurface::pointer}, std::nullopt);
    ASSERT_TRUE(overlays);
    overlays->close();
    overlays->renderFrame(frameAt(101));
    EXPECT_EQ(d.windows->made.size(), 1u);
}

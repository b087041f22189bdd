// Render items and overlay windows, the per-frame encoding of an item, palettes, and the two trackers.
#include "RenderFakes.h"

#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;
using namespace vo::GlBorderAura;

namespace {

std::vector<std::string> titles(const std::vector<RenderItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.window->title());
    return out;
}

// The cast holds because `FakeDesktop` hands out a factory that makes nothing but
// `FakeOverlayWindow`. It is unchecked, so it would be undefined for an item with another kind of
// window.
FakeOverlayWindow& fakeWindow(const RenderItem& item) { return static_cast<FakeOverlayWindow&>(*item.window); }

// The scale is 2 and the housing 200 × 32 points; the checks on notch items below are worked out
// from these numbers.
ScreenDescription notched(std::uintptr_t id, QRectF frame) {
    return FakeScreenSource::notchedScreen(id, frame, 2, 200, 32);
}

} // namespace

// The second screen sits to the right of the first and has scale 1, so a mix-up of the screens'
// origins or scales shows. The first screen's drawable size is 1440 × 900 times 2.
TEST(RenderItems, BezelOverlayOnEachScreen) {
    FakeDesktop d;
    d.screens.list.push_back(FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1));
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(titles(items), (std::vector<std::string>{"vivad-ozuv:bezel:claude", "vivad-ozuv:bezel:claude"}));
    const auto& w = fakeWindow(items[0]);
    EXPECT_EQ(w.overlayPlacement.level, 25);
    EXPECT_DOUBLE_EQ(w.alpha(), 0.0) << "created transparent";
    EXPECT_EQ(w.overlayPlacement.drawableSizePx, QSizeF(2880, 1800));
    EXPECT_EQ(items[0].notchScale, 0.0f);
    EXPECT_EQ(items[0].mode(), AuraLayout::UniformMode::bezel);
    EXPECT_FLOAT_EQ(items[0].cornerRadiusPx, 18.0f) << "min(10 × 2, 0.01 × 1800)";
    EXPECT_EQ(items[0].notchVector, (Float4{0, 0, 0, 0}));
    EXPECT_EQ(items[1].screenFrame, QRectF(1440, 0, 1920, 1080));
    EXPECT_EQ(items[1].debugDescription(), "bezel#801@(1440,0,1920x1080)");
}

TEST(RenderItems, AgentOfOnlySpacesIsNamedDefault) {
    FakeDesktop d;
    auto env = d.environmentFor();
    // The name is changed after the environment was built, so the check covers how `makeItems`
    // makes the title, where a blank name must not leave an empty ending.
    env->agent = "  \n";
    auto items = makeItems(*env, DisplayTarget::main, AuraShape::bezel, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].window->title(), "vivad-ozuv:bezel:default");
}

TEST(RenderItems, NotchAndBezelPerScreen) {
    FakeDesktop d;
    auto env = d.environmentFor();
    const SurfaceList both{AuraSurface::notch, AuraSurface::bezel};
    auto plain = makeItems(*env, DisplayTarget::main, AuraShape::bezel, both, std::nullopt);
    ASSERT_EQ(plain.size(), 1u) << "no housing: a single bezel";
    EXPECT_EQ(plain[0].mode(), AuraLayout::UniformMode::bezel);

    // The environment was built before this change. Its services point at the fake screen source,
    // so the next `makeItems` sees the new list without a rebuild.
    d.screens.list = {notched(1, QRectF(0, 0, 1512, 982))};
    auto items = makeItems(*env, DisplayTarget::main, AuraShape::bezel, both, std::nullopt);
    ASSERT_EQ(items.size(), 2u);
    // With a housing, one screen gives two items, in the order of the surface list: notch first,
    // then bezel.
    EXPECT_EQ(items[0].mode(), AuraLayout::UniformMode::notch);
    EXPECT_EQ(items[1].mode(), AuraLayout::UniformMode::bezel);
    EXPECT_EQ(items[0].window->title(), "vivad-ozuv:notch:claude");
    EXPECT_FLOAT_EQ(items[0].notchScale, 2.0f);
    EXPECT_EQ(items[0].screenFrame, QRectF(0, 0, 1512, 982)) << "the screen's frame, not the overlay's";
    // The 200-point housing is centred on 1512, from 656 to 856. A margin of 60 on both sides
    // gives x 596 and width 320; 32 plus 60 below gives height 92, and the top edge stays at 982.
    EXPECT_EQ(items[0].window->frame(), QRectF(596, 982 - 92, 320, 92)) << "60-point margin, flush with the top";
    // The housing size in pixels: 200 × 2 and 32 × 2.
    EXPECT_EQ(items[0].notchVector[1], 400.0f);
    EXPECT_EQ(items[0].notchVector[2], 64.0f);
    EXPECT_GT(items[1].notchVector[1], 0.0f) << "the bezel carries the housing so the wash avoids it";

    // Without a surface list the shape alone decides, so the same notched screen now gives a
    // single item.
    auto notchOnly = makeItems(*env, DisplayTarget::main, AuraShape::notch, std::nullopt, std::nullopt);
    ASSERT_EQ(notchOnly.size(), 1u);
    EXPECT_EQ(notchOnly[0].mode(), AuraLayout::UniformMode::notch);
}

TEST(RenderItems, WindowOnlyGlowWithoutAWindowFallsBackToTheBezel) {
    FakeDesktop d;
    auto env = d.environmentFor();
    // The captured text is thrown away; the capture only keeps the log out of the test output.
    testing::internal::CaptureStderr();
    auto items = makeItems(*env, DisplayTarget::window, AuraShape::bezel, std::nullopt, std::nullopt);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mode(), AuraLayout::UniformMode::bezel);

    // The window surface still finds no window, but the pointer surface gives an item, so the
    // result isn't empty and no bezel is added.
    auto withPointer = makeItems(*env, DisplayTarget::window, AuraShape::bezel,
                                 SurfaceList{AuraSurface::window, AuraSurface::pointer}, std::nullopt);
    ASSERT_EQ(withPointer.size(), 1u) << "no bezel fallback when another surface plays";
    EXPECT_EQ(withPointer[0].mode(), AuraLayout::UniformMode::pointer);
}

// The window lies wholly on the first display, yet both displays get an item. That way a halo is
// already there when the window is dragged across.
TEST(RenderItems, WindowHaloOnEveryDisplayAroundTheAgentWindow) {
    FakeDesktop d;
    d.screens.list.push_back(FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1));
    auto env = d.environmentFor();
    const WindowLocator::TrackedWindow agent{42, 500, QRectF(100, 100, 800, 600)};
    auto items = makeItems(*env, DisplayTarget::window, AuraShape::bezel, std::nullopt, agent);
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item.window->level(), 3);
        EXPECT_EQ(item.window->title(), "vivad-ozuv:window:claude");
        EXPECT_TRUE(item.isWindow());
    }
    // The display's scale can be read from this value: -102 at scale 2 here, and -101 for the
    // second display at scale 1.
    EXPECT_FLOAT_EQ(items[0].notchScale, -102.0f);
    EXPECT_FLOAT_EQ(items[0].cornerRadiusPx, 24.0f);
    // Centre (500, 400) against the screen centre (720, 450), half size 400 × 300, in pixels at scale 2.
    EXPECT_EQ(items[0].notchVector, (Float4{-440, -100, 800, 600}));
    EXPECT_FLOAT_EQ(items[1].notchScale, -101.0f);
}

// The process table makes 4242 our own process, started by the terminal 300. Our window is first
// in the list, so a search that took the first window would pick the wrong one.
TEST(RenderItems, TheSearchForTheAgentsWindowNeverLandsOnOurOwnButAGivenWindowIsUsed) {
    FakeDesktop d;
    d.processes.self = 4242;
    d.processes.addProcess(4242, "vivad-ozuv", 300);
    d.processes.addProcess(300, "xterm", 1);
    d.addWindow(11, 4242, QRectF(0, 0, 900, 700));    // the studio, frontmost
    d.addWindow(12, 300, QRectF(200, 200, 600, 400)); // the terminal that launched us
    auto env = d.environmentFor();

    // With no window given, the search runs, passes over window 11 and finds the terminal through
    // our parent process.
    auto located = makeWindowItem(*env, std::nullopt);
    ASSERT_FALSE(located.empty());
    EXPECT_EQ(located[0].notchVector[2], 600.0f) << "the terminal's 600-point width × 0.5 × scale 2";

    // A window given by the caller skips that exclusion. Its half width is 900 × 0.5 × 2 = 900
    // pixels, which can't be confused with the terminal's 600.
    const WindowLocator::TrackedWindow ownStudio{11, 4242, QRectF(0, 0, 900, 700)};
    auto items = makeWindowItem(*env, ownStudio);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].notchVector[2], 900.0f) << "a window of ours given by number (the studio's preview) is used";

    // The variable now names our own process, and removing the last window leaves only ours. The
    // result is still empty, so the variable does not lift the exclusion either.
    d.environment["VIVAD_OZUV_WINDOW_PID"] = "4242";
    d.windowServer.windows.pop_back();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(makeWindowItem(*env, std::nullopt).empty());
    testing::internal::GetCapturedStderr();
}

// The cap is an upper limit, not a fixed rate: in low power 120 drops to 60, while the 48 of the
// slower screen stays as it is.
TEST(RenderItems, FrameRateCapInLowPower) {
    FakeDesktop d;
    auto fast = FakeScreenSource::screen(1, QRectF(0, 0, 1440, 900), 2);
    fast.maximumFramesPerSecond = 120;
    auto slow = FakeScreenSource::screen(2, QRectF(1440, 0, 800, 600), 1);
    slow.maximumFramesPerSecond = 48;
    d.screens.list = {fast, slow};
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].maxFramesPerSecond, 120);
    // The flag is set on the environment itself, so only items made after this line are affected;
    // the list has to be built again.
    env->lowPowerMode = true;
    items = makeItems(*env, DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    EXPECT_EQ(items[0].maxFramesPerSecond, 60);
    EXPECT_EQ(items[1].maxFramesPerSecond, 48);
    // The shared rate is the highest among the items, here the larger of 60 and 48. With no items
    // it falls back to 60.
    EXPECT_EQ(maxFramesPerSecond(items), 60);
    EXPECT_EQ(maxFramesPerSecond({}), 60);
}

TEST(RenderItems, PointerItemSelectsTheScreenUnderThePointer) {
    FakeDesktop d;
    d.screens.list.push_back(FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1));
    // This point is on the second screen, whose centre is (1440 + 960, 540) = (2400, 540). At
    // scale 1 the offset is (-400, -40).
    d.pointer = QPointF(2000, 500);
    auto env = d.environmentFor();
    auto items =
        makeItems(*env, DisplayTarget::window, AuraShape::pointer, SurfaceList{AuraSurface::pointer}, std::nullopt);
    ASSERT_EQ(items.size(), 1u) << "the window target selects screens like the cursor target";
    const RenderItem& p = items[0];
    EXPECT_EQ(p.screenFrame, QRectF(1440, 0, 1920, 1080));
    EXPECT_FLOAT_EQ(p.notchScale, -1.0f);
    // Tip and tail hold the same point, because a new ribbon has not moved yet; the trail likewise
    // starts with that single point.
    EXPECT_EQ(p.notchVector, (Float4{-400, -40, -400, -40}));
    EXPECT_EQ(p.pointerTrail.count, 1);
    EXPECT_FLOAT_EQ(p.pointerTrail.pointAt(0)[0], -400.0f);
}

TEST(RenderItems, CloseItemsHidesAndClosesEveryWindow) {
    FakeDesktop d;
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    // The overlay is made visible first. It starts at alpha 0, so the last check would otherwise
    // hold without any hiding.
    items[0].window->setAlpha(0.7);
    closeItems(items);
    EXPECT_TRUE(fakeWindow(items[0]).closed);
    EXPECT_DOUBLE_EQ(items[0].window->alpha(), 0.0);
}

// Entry k takes colour k modulo the number of colours: with three colours, entry 7 takes colour 1,
// green. An empty list needs its own case because the modulo would divide by zero.
TEST(Palettes, EightEntriesCycleTheColours) {
    const RGB red = RGB::clamped(1, 0, 0), green = RGB::clamped(0, 1, 0), blue = RGB::clamped(0, 0, 1);
    const Palette one = palette({red});
    for (const auto& e : one) EXPECT_EQ(e, (Float4{1, 0, 0, 1}));
    const Palette three = palette({red, green, blue});
    const Float4 expected[8] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1},
                                {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(three[size_t(k)], expected[k]) << k;
    const Palette none = palette({}); // no colour: no division by zero, a neutral palette
    for (const auto& e : none) EXPECT_EQ(e, (Float4{1, 1, 1, 1}));
}

TEST(Palettes, GreenlightAndMixing) {
    const Palette g = greenlightPalette();
    EXPECT_NEAR(g[0][0], 0x30 / 255.0, 1e-6);
    EXPECT_NEAR(g[0][1], 0xD1 / 255.0, 1e-6);
    EXPECT_NEAR(g[7][2], 0xE7 / 255.0, 1e-6);
    const Palette a = palette({RGB::clamped(1, 0, 0)});
    // An amount of 0 or less must give back the first palette exactly, hence the strict
    // comparison. The far end is compared with a tolerance, as the blend may round.
    EXPECT_EQ(mixPalettes(a, g, 0), a);
    EXPECT_EQ(mixPalettes(a, g, -1), a);
    auto near = [](const Palette& x, const Palette& y) {
        for (size_t k = 0; k < 8; ++k)
            for (size_t c = 0; c < 4; ++c)
                if (std::fabs(x[k][c] - y[k][c]) > 1e-6f) return false;
        return true;
    };
    EXPECT_TRUE(near(mixPalettes(a, g, 1), g));
    EXPECT_TRUE(near(mixPalettes(a, g, 2), g));
    // A NaN amount counts as a full mix, so it can't spread into the colours.
    EXPECT_TRUE(near(mixPalettes(a, g, std::nanf("")), g));
    // Halfway between the red palette's 1 and 0x30 / 255, about 0.188, is about 0.594.
    EXPECT_FLOAT_EQ(mixPalettes(a, g, 0.5f)[0][0], (1 + g[0][0]) / 2);
}

TEST(EncodeItem, FillsTheUniformBlockAndSetsTheWindowAlpha) {
    FakeDesktop d;
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::all, AuraShape::bezel, std::nullopt, std::nullopt);
    // The glow started at 100 s and lasts 2.5 s, so drawing at 101.25 must give a shader time of
    // 1.25. Motion is reduced, the mode is light, and the palette function ignores its argument
    // and returns blue.
    FrameContext ctx{env->device,
                     100.0,
                     2.5f,
                     true,
                     true,
                     AuraMotionStyle::error,
                     [](float) { return palette({RGB::clamped(0, 0, 1)}); }};
    ASSERT_TRUE(drawItem(items[0], ctx, 101.25, 0, 0.8, -1));
    const auto& u = d.gpu->lastUniforms;
    EXPECT_FLOAT_EQ(u.resolution[0], 2880);
    EXPECT_FLOAT_EQ(u.resolution[1], 1800);
    EXPECT_FLOAT_EQ(u.time, 1.25f);
    EXPECT_FLOAT_EQ(u.duration, 2.5f);
    // The count still matches the three colours the environment was built with, even though the
    // palette function mixes its entries from a single blue.
    EXPECT_EQ(u.colorCount, 3);
    EXPECT_EQ(u.reduceMotion, 1);
    EXPECT_EQ(u.lightMode, 1);
    EXPECT_EQ(u.motionStyle, 2);
    EXPECT_FLOAT_EQ(u.greenlightTime, -1);
    EXPECT_FLOAT_EQ(u.edrHeadroom, 1);
    EXPECT_EQ(u.colors[5], (Float4{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(items[0].window->alpha(), 0.8);

    // The context still says `error`, which was sent as 2 above. A greenlight time of 0.2 instead
    // of -1 makes the sweep take over for this frame and sends 3.
    EXPECT_TRUE(drawItem(items[0], ctx, 101.25, 0, 1, 0.2f));
    EXPECT_EQ(d.gpu->lastUniforms.motionStyle, 3) << "a driven greenlight sweep";

    // From here drawing fails. A non-zero opacity must then leave the alpha at 1 from the last
    // good frame, so an overlay without a new frame isn't faded in or out, while opacity 0 still
    // goes through so that it can be hidden.
    fakeWindow(items[0]).exposed = false; // nothing reaches the screen
    EXPECT_FALSE(drawItem(items[0], ctx, 102, 0, 0.5, -1));
    EXPECT_DOUBLE_EQ(items[0].window->alpha(), 1.0) << "keeps its alpha";
    EXPECT_FALSE(drawItem(items[0], ctx, 102, 0, 0, -1));
    EXPECT_DOUBLE_EQ(items[0].window->alpha(), 0.0) << "opacity 0 hides it anyway";
}

// For a window item the `edrHeadroom` field carries the visibility as a negative number: 0.5 is
// sent as -0.5, where the bezel in the test above sends 1.
TEST(EncodeItem, FadingWindowHaloSendsTheVisibilityCode) {
    FakeDesktop d;
    auto env = d.environmentFor();
    auto items = makeWindowItem(*env, WindowLocator::TrackedWindow{42, 500, QRectF(100, 100, 800, 600)});
    ASSERT_FALSE(items.empty());
    FrameContext ctx{env->device,
                     0,
                     -1,
                     false,
                     false,
                     AuraMotionStyle::completion,
                     [](float) { return palette({RGB::clamped(1, 1, 0)}); }};
    items[0].visibility = 0.5f;
    ASSERT_TRUE(drawItem(items[0], ctx, 1, 0, 1, -1));
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.edrHeadroom, -0.5f);
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.notchScale, -102.0f);
    EXPECT_FLOAT_EQ(d.gpu->lastUniforms.cornerRadius, 24.0f);
}

TEST(PointerTracker, FirstUpdateAndReducedMotion) {
    FakeDesktop d;
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::all, AuraShape::pointer, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 1u);
    PointerTracker tracker;
    // The pointer moves after the items were made, so the first update has to jump to the new
    // place instead of drawing a path from the old one.
    d.pointer = QPointF(300, 200);
    AuraLayout::updatePointerItems(items, false, 10.0, tracker, env->services);
    EXPECT_TRUE(tracker.started);
    EXPECT_DOUBLE_EQ(tracker.lastTrailTime, 10.0);
    EXPECT_EQ(items[0].pointerTrail.count, 1);
    // The screen centre is (720, 450) at scale 2: (300 - 720) × 2 = -840 and (200 - 450) × 2 =
    // -500, for tip and tail alike.
    EXPECT_EQ(items[0].notchVector, (Float4{-840, -500, -840, -500}));

    // Moving: the path grows behind the tip.
    for (int i = 1; i <= 10; ++i) {
        d.pointer = QPointF(300 + 20 * i, 200);
        AuraLayout::updatePointerItems(items, false, 10.0 + i / 60.0, tracker, env->services);
    }
    EXPECT_GT(items[0].pointerTrail.count, 3);
    EXPECT_NE(items[0].notchVector[0], items[0].notchVector[2]) << "tip and tail apart";

    // Reduced motion: tip and tail sit together at the pointer on every frame.
    d.pointer = QPointF(700, 300);
    AuraLayout::updatePointerItems(items, true, 10.5, tracker, env->services);
    EXPECT_EQ(items[0].pointerTrail.count, 1);
    // (700 - 720) × 2 = -40 and (300 - 450) × 2 = -300. The earlier path is gone too, since the
    // trail is back to one point.
    EXPECT_EQ(items[0].notchVector, (Float4{-40, -300, -40, -300}));
}

TEST(WindowTracker, FollowsTheWindowAcrossDisplaysAndFadesWhenItCloses) {
    FakeDesktop d;
    d.screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 1000, 800), 1),
                      FakeScreenSource::screen(2, QRectF(1000, 0, 1000, 800), 1)};
    // This has to come before `addWindow`, which flips the frame with this height; the desktop's
    // default of 900 would put the window 100 points off.
    d.windowServer.screenHeight = 800;
    d.addWindow(42, 500, QRectF(100, 100, 400, 300));
    auto env = d.environmentFor();
    auto items = makeWindowItem(*env, WindowLocator::TrackedWindow{42, 500, QRectF(100, 100, 400, 300)});
    ASSERT_EQ(items.size(), 2u);
    WindowTracker tracker(42);
    AuraLayout::updateWindowItems(items, 5.0, tracker, env->services);
    EXPECT_NE(items[0].notchVector, (Float4{0, 0, 0, 0}));
    // The window's right edge is at 500 and the second display begins at 1000. A vector of zeros
    // is how an item says it has nothing to draw.
    EXPECT_EQ(items[1].notchVector, (Float4{0, 0, 0, 0})) << "more than 48 points away from the second display";
    EXPECT_FLOAT_EQ(items[0].visibility, 1.0f);

    // Dragged halfway onto the second display: both halos draw (the smoother snaps after a few frames).
    d.windowServer.windows[0].rootBounds = flipVertically(QRectF(800, 100, 400, 300), 800);
    // Twenty frames give the smoother time to settle, so the exact comparison below can hold.
    for (int i = 1; i <= 20; ++i) AuraLayout::updateWindowItems(items, 5.0 + i / 60.0, tracker, env->services);
    // The window's centre is now (1000, 250). Against the first display's centre (500, 400) that
    // is (500, -150), and against the second's (1500, 400) it is (-500, -150). The half size 200 ×
    // 150 is the same on both at scale 1.
    EXPECT_EQ(items[0].notchVector, (Float4{500, -150, 200, 150}));
    EXPECT_EQ(items[1].notchVector, (Float4{-500, -150, 200, 150}));

    // Closed: the halo fades to nothing within 0.14 s of frames while the glow runs on.
    d.windowServer.windows.clear();
    double t = 6.0;
    AuraLayout::updateWindowItems(items, t, tracker, env->services);
    EXPECT_GT(items[0].visibility, 0.0f);
    EXPECT_LT(items[0].visibility, 1.0f);
    // Nine more frames reach 9 / 60 = 0.15 s, just past the fade's 0.14 s. The first update after
    // closing only had to land strictly between 1 and 0.
    for (int i = 1; i <= 9; ++i) AuraLayout::updateWindowItems(items, t + i / 60.0, tracker, env->services);
    EXPECT_FLOAT_EQ(items[0].visibility, 0.0f);
    EXPECT_EQ(items[0].notchVector, (Float4{0, 0, 0, 0}));
}

TEST(PointerRetarget, MovesTheRibbonToTheScreenUnderThePointer) {
    FakeDesktop d;
    auto second = FakeScreenSource::screen(2, QRectF(1440, 0, 1920, 1080), 1);
    second.maximumFramesPerSecond = 120;
    d.screens.list.push_back(second);
    auto env = d.environmentFor();
    auto items = makeItems(*env, DisplayTarget::cursor, AuraShape::pointer,
                           SurfaceList{AuraSurface::pointer, AuraSurface::bezel}, std::nullopt);
    ASSERT_EQ(items.size(), 2u);
    // It starts as true so that the check below proves the call writes false, instead of leaving
    // the variable alone.
    bool capChanged = true;
    EXPECT_TRUE(retargetPointerItems(*env, items, &capChanged).empty()) << "the pointer is still on its screen";
    EXPECT_FALSE(capChanged);

    d.pointer = QPointF(2000, 500);
    auto removed = retargetPointerItems(*env, items, &capChanged);
    // The old ribbon is taken out of `items` and handed back, and its replacement goes to the end.
    // That is why the bezel, second before, is now at index 0: indexes held across this call may
    // be stale.
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mode(), AuraLayout::UniformMode::bezel);
    EXPECT_EQ(items[1].screenFrame, QRectF(1440, 0, 1920, 1080));
    EXPECT_TRUE(capChanged) << "the new display runs at 120";
    // The item handed back still has its window, so the caller closes it.
    closeItems(removed);

    // With no screen under the pointer there is nowhere to move to, so the ribbon stays on its
    // last screen instead of disappearing.
    d.pointer = QPointF(-5000, -5000); // off every screen: nothing moves
    EXPECT_TRUE(retargetPointerItems(*env, items, &capChanged).empty());
}

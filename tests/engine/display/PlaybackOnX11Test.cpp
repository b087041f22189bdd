// Playback on a real X11 desktop (Xvfb + openbox): a real xterm is found by its process, its frame follows a
// move, focusing it ends a focus hold, and real input ends an interaction hold. The overlays are the recording
// renderer of the unit tests; everything else is the real desktop.
#include "../FakeGlowRenderer.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/window/WindowFrameSmoother.h"
#include "engine/window/WindowLocator.h"
#include "platform/X11InputMonitor.h"
#include "platform/X11WindowServer.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vo {
namespace {

using test::FakeGlowRenderer;
using test::waitUntil;

// Each test starts its own xterm and drives the desktop from outside through xdotool, so moves,
// focus changes and input pass through the X server before the code under test notices them. One
// window server backs both the direct lookups through `sys` and the controllers built on
// `platform`, so window numbers from the two sides can be compared. Results arrive later: an
// expected change is polled for with `waitUntil`, while `spinFor` lets time pass where a hold must
// still be waiting. The two hold tests first bring a window of this process to the front.
void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(vo::test::kEventWaitMs);
}

struct PlaybackOnX11 : ::testing::Test {
    X11WindowServer windows;
    X11InputMonitor input{MonotonicClock::shared()};
    FakeGlowRenderer renderer;
    std::map<std::string, std::string> env;
    // Declared after `windows`, `input` and `renderer`, which are passed to it: members are built
    // in declaration order and destroyed in reverse. The environment comes from a lambda that
    // copies `env` at each call, so an entry added later by a test still reaches the next lookup.
    PlaybackPlatform platform{MonotonicClock::shared(),
                              windows,
                              LinuxProcessTable::shared(),
                              input,
                              TimerFactory::system(),
                              ScreenEvents::system(),
                              renderer,
                              [this] { return env; },
                              [] { return false; }};
    WindowSystem sys{windows, LinuxProcessTable::shared()};
    QProcess xterm;
    QWindow own;

    void SetUp() override {
        ASSERT_TRUE(windows.isAvailable());
        // A started process has no window yet, so setup goes on until the locator finds one.
        // `sleep 60` keeps the terminal open without a shell, and also limits a test to a minute
        // with it.
        xterm.start("xterm", {"-geometry", "80x24+60+80", "-e", "sleep", "60"});
        ASSERT_TRUE(xterm.waitForStarted(vo::test::kEventWaitMs));
        ASSERT_TRUE(waitUntil([&] { return xtermWindow().has_value(); }));
    }
    void TearDown() override {
        xterm.kill();
        xterm.waitForFinished(3000);
    }
    int32_t xtermPid() const { return static_cast<int32_t>(xterm.processId()); }
    std::optional<WindowLocator::TrackedWindow> xtermWindow() {
        WindowLocator::LocateInputs in;
        // An empty ancestor list, not an unset one: the process number in the map is the lead
        // given to the locator.
        in.ancestors = std::vector<int32_t>{};
        return WindowLocator::locate(sys, {{"VIVAD_OZUV_WINDOW_PID", std::to_string(xtermPid())}}, in);
    }
    // Makes one of our own windows the active one, so that the xterm is not focused.
    void focusOwnWindow() {
        own.setGeometry(700, 500, 300, 200);
        own.show();
        own.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return windows.frontmostPID() == static_cast<int32_t>(getpid()); }));
    }
    ScreenEdgeGlowActuator::Options glow(bool hold, SurfaceList surfaces, std::optional<uint32_t> target) {
        return ScreenEdgeGlowActuator::Options({.colorHex = "#33CCFF",
                                                .colors = std::nullopt,
                                                .durationMs = 1500,
                                                .cornerRadius = 18,
                                                .display = DisplayTarget::all,
                                                .hold = hold,
                                                .agent = "claude",
                                                .motionStyle = AuraMotionStyle::approval,
                                                .hapticsEnabled = false,
                                                .shape = AuraShape::bezel,
                                                .surfaces = surfaces,
                                                .targetWindowID = target});
    }
};

TEST_F(PlaybackOnX11, FindsTheXtermByItsProcessAndFollowsItsFrame) {
    auto found = xtermWindow();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, xtermPid());
    // Top-left 60,80 on an 800-point-high screen: the frame's top edge is near 800 − 80 in bottom-left terms.
    EXPECT_NEAR(found->frameAppKit.x(), 60, 12);
    // Here y grows upwards, so y plus height is the top edge. 800 − 80 gives 720, and 680 to 760
    // passes, which leaves room for a title bar and border.
    EXPECT_NEAR(found->frameAppKit.y() + found->frameAppKit.height(), 800 - 80, 40);

    // The window choice finds it from the terminal's own identity.
    WindowLocator::ChooseInputs in;
    in.bundleIdentifier = "xterm";
    in.excludingPID = getpid();
    in.processLookup = [](const std::string& id) {
        return WindowLocator::runningPIDs(LinuxProcessTable::shared(), id);
    };
    auto chosen = WindowLocator::chooseWindow(sys, in);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->windowID, found->windowID);

    // A glow on the window surface without a number locates it through VIVAD_OZUV_WINDOW_PID.
    env["VIVAD_OZUV_WINDOW_PID"] = std::to_string(xtermPid());
    VeskPlaybackController controller(platform);
    ASSERT_TRUE(controller.play(glow(false, {AuraSurface::window}, std::nullopt), false, false, nullptr, nullptr, 120));
    ASSERT_TRUE(renderer.made.back()->windowTarget);
    EXPECT_EQ(renderer.made.back()->windowTarget->windowID, found->windowID);
    controller.dismissActive(false);

    // Its frame follows a move, and the halo's smoother settles on it.
    const auto before = WindowLocator::currentFrame(sys, found->windowID);
    ASSERT_TRUE(before);
    xdotool({"windowmove", QString::number(found->windowID), "300", "250"});
    std::optional<QRectF> after;
    // The move takes x from about 60 to 300, some 240 points, so a shift of more than 200 cannot
    // be met by the old frame or a small adjustment of it.
    ASSERT_TRUE(waitUntil([&] {
        after = WindowLocator::currentFrame(sys, found->windowID);
        return after && after->x() > before->x() + 200;
    }));
    EXPECT_EQ(after->size(), before->size());
    EXPECT_LT(after->y(), before->y()) << "moved down on the screen: lower in bottom-left coordinates";
    WindowFrameSmoother smoother;
    // The smoother first sees the old frame, then gets twenty steps of 1/60 s, a third of a second
    // in all. The comparison is exact: it has to land on the new frame, not merely come near it.
    smoother.update(before, 1.0 / 60);
    std::optional<QRectF> shown;
    for (int i = 0; i < 20; ++i) shown = smoother.update(WindowLocator::currentFrame(sys, found->windowID), 1.0 / 60);
    EXPECT_EQ(shown, after);

    // Minimised: no frame (the halo fades), but the window still exists.
    xdotool({"windowminimize", "--sync", QString::number(found->windowID)});
    EXPECT_TRUE(waitUntil([&] { return !WindowLocator::currentFrame(sys, found->windowID); }));
    EXPECT_TRUE(WindowLocator::windowExists(sys, found->windowID));
    EXPECT_TRUE(WindowLocator::trackedWindow(sys, found->windowID));
}

TEST_F(PlaybackOnX11, FocusingTheAgentWindowEndsAFocusHold) {
    const auto target = xtermWindow();
    ASSERT_TRUE(target);
    focusOwnWindow();

    VeskPlaybackController controller(platform);
    int completed = 0, unavailable = 0;
    // The two callbacks are counted apart, so the end can be shown to come through the first one,
    // once, and not through the second.
    ASSERT_TRUE(controller.play(
        glow(true, {AuraSurface::bezel}, target->windowID), true, false, [&] { ++completed; }, [&] { ++unavailable; },
        120));
    ASSERT_TRUE(controller.active()->focusTarget());
    test::spinFor(500);
    EXPECT_EQ(completed, 0) << "the hold waits while another application is in front";

    xdotool({"windowactivate", "--sync", QString::number(target->windowID)});
    EXPECT_TRUE(waitUntil([&] { return completed == 1; }));
    EXPECT_EQ(unavailable, 0);
    EXPECT_FALSE(controller.isActive());
}

TEST_F(PlaybackOnX11, RealInputEndsAnInteractionHold) {
    ASSERT_TRUE(input.hasRawEvents()) << "XInput2 raw events on the root window";
    focusOwnWindow();
    VeskPlaybackController controller(platform);
    int completed = 0;
    ASSERT_TRUE(controller.play(
        glow(true, {AuraSurface::pointer}, std::nullopt), true, true, [&] { ++completed; }, nullptr, 120));
    test::spinFor(600); // input in the first 0.35 s never counts
    EXPECT_EQ(completed, 0);
    xdotool({"key", "shift"});
    EXPECT_TRUE(waitUntil([&] { return completed == 1; }));
    // Asks the monitor itself, which shows that the key was recorded there and not only that the
    // hold ended.
    EXPECT_LT(input.secondsSinceLast(InputKind::key), 5.0);

    // The same controller takes a second hold after the first has ended. `completed` runs on from
    // 1, so 2 means that this hold ended as well and the first callback did not fire again.
    ASSERT_TRUE(controller.play(
        glow(true, {AuraSurface::pointer}, std::nullopt), true, true, [&] { ++completed; }, nullptr, 120));
    test::spinFor(600);
    xdotool({"mousemove", "700", "400", "click", "1"});
    EXPECT_TRUE(waitUntil([&] { return completed == 2; })) << "a click reaches the event monitor";
}

} // namespace
} // namespace vo

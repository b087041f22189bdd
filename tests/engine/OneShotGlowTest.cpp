/*
 * Plays whole glows through OneShotGlow on a fake desktop and checks what was drawn and whether
 * the windows were closed. play blocks until the glow has ended but keeps processing events, so
 * the tests steer it from timers queued beforehand, which raise the shared flag to cancel or
 * approve. One case calls from another thread, and one replaces real time with a hand-moved clock.
 * The last covers the ways a glow is refused or passed to the fallback.
 */
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "RenderFakes.h"
#include "tests/support/HandClock.h"
#include "tests/support/TestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vo {
namespace {

// Each call to glow() builds a new player over the same desktop and flag, so windows, frame counts
// and a raised flag carry over within a test. The player holds a pointer to the flag and callbacks
// into the fixture, so it must not outlive the fixture.
struct OneShotGlowTest : ::testing::Test {
    test::FakeDesktop desktop;
    CancelFlag flag;
    int fallbackRuns = 0;

    OneShotGlow glow(bool withFallback = false) {
        OneShotGlow::Dependencies deps;
        deps.services = [this] { return desktop.services(); };
        deps.flag = &flag;
        if (withFallback)
            deps.fallback = [this](const std::vector<RGB>&, const ScreenEdgeGlowActuator::Options&,
                                   const std::optional<WindowLocator::TrackedWindow>&) {
                ++fallbackRuns;
                // The fallback reports success, so play returning true can mean that it ran;
                // fallbackRuns tells the two paths apart.
                return true;
            };
        return OneShotGlow(deps);
    }
    static ScreenEdgeGlowActuator::Options held() {
        auto options = test::FakeDesktop::options();
        options.hold = true;
        return options;
    }
    bool allClosed() const {
        for (const auto& window : desktop.windows->made)
            if (!window->isClosed()) return false;
        // With no window made the answer is false, so a glow that never opened one cannot pass as
        // closed.
        return !desktop.windows->made.empty();
    }
};

TEST_F(OneShotGlowTest, APlainGlowRunsToItsEndAndClosesItsWindows) {
    auto options = test::FakeDesktop::options();
    options.durationMs = 300;
    EXPECT_TRUE(glow().play(options));
    EXPECT_GT(desktop.gpu->frames, 0);
    // The option is in milliseconds and the shader's duration in seconds: 300 becomes 0.3.
    EXPECT_FLOAT_EQ(desktop.gpu->lastUniforms.duration, 0.3f);
    EXPECT_TRUE(allClosed());
}

TEST_F(OneShotGlowTest, AHeldGlowEndsOnCancelAndAnEarlierCancelDoesNotEndIt) {
    // play must discard a flag raised before it starts; otherwise this glow would end at once and
    // the check at 150 ms would find its window closed.
    flag.cancel(); // left over from an earlier glow
    bool runningAfterAWhile = false;
    QTimer::singleShot(150, [&] {
        runningAfterAWhile = !desktop.windows->made.empty() && !desktop.windows->made.front()->isClosed();
        flag.cancel();
    });
    EXPECT_TRUE(glow().play(held()));
    EXPECT_TRUE(runningAfterAWhile);
    EXPECT_EQ(desktop.gpu->lastUniforms.duration, -1);
    EXPECT_TRUE(allClosed());
}

TEST_F(OneShotGlowTest, ApprovalEndsAHeldGlowWithTheGreenFinish) {
    QTimer::singleShot(100, [&] { flag.approve(); });
    EXPECT_TRUE(glow().play(held()));
    // Approval changes the style of the running glow and starts the finish time, which is 0 or
    // more once the finish is under way. play returns only after that finish.
    EXPECT_EQ(desktop.gpu->lastUniforms.motionStyle, rawValue(AuraMotionStyle::greenlight));
    EXPECT_GE(desktop.gpu->lastUniforms.greenlightTime, 0);
    EXPECT_TRUE(allClosed());
}

TEST_F(OneShotGlowTest, ACallFromAnotherThreadRunsTheGlowOnTheGuiThread) {
    // Atomic because the GUI thread reads it while the caller may be writing. The plain result is
    // read only after join, which orders the two threads.
    std::atomic<bool> done{false};
    bool result = false;
    // The glow runs nested inside the GUI thread's event processing, so the cancel comes from a timer there.
    bool drawingWhileTheCallerWaits = false;
    QTimer::singleShot(150, [&] {
        drawingWhileTheCallerWaits = desktop.gpu->frames > 0 && !done;
        flag.cancel();
    });
    std::thread caller([&] {
        result = glow().play(held());
        done = true;
    });
    // The GUI thread has to process events here, since the glow runs on it. Joining straight away
    // would block it while the caller waits for the glow, and neither would go on.
    EXPECT_TRUE(test::waitUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_TRUE(drawingWhileTheCallerWaits);
    EXPECT_TRUE(result);
    EXPECT_TRUE(allClosed());
}

// A snapshot taken between ticks, so that two moments of the same glow can be compared after play
// has returned.
struct StillGlow {
    int frames = 0;
    float greenlightTime = -1;
    double alpha = 0;
};

// Plays a held, reduced-motion bezel on a hand-moved clock: lets it rise, then holds time still and moves it on
// by a minute over many ticks, then raises the flag with `end` and looks at the next tick.
TEST_F(OneShotGlowTest, AHeldGlowThatStandsStillDrawsNothingAndEndsOnTheFirstTickAfterTheFlag) {
    for (const bool approve : {false, true}) {
        SCOPED_TRACE(approve ? "approve" : "cancel");
        // Both passes share the desktop, so the frame count starts again here, and the newest
        // window is taken from the back of a list that still holds the first pass's windows.
        desktop.gpu->frames = 0;
        desktop.environment = {{"VIVAD_OZUV_REDUCE_MOTION", "1"}};
        test::HandClock clock;
        OneShotGlow::Dependencies deps;
        deps.services = [this] { return desktop.services(); };
        deps.flag = &flag;
        deps.clock = &clock;
        int presentedSeen = 0;
        deps.framePresented = [&] { ++presentedSeen; };
        StillGlow risen, afterAMinute, firstEndingTick, secondEndingTick;
        bool ended = false;
        const auto ticks = [&](int n) { return clock.ticks(n); };
        // Runs inside play's event processing, as play does not return until the glow is over.
        QTimer::singleShot(0, [&] {
            ticks(3);
            clock.t += 0.5; // risen
            ticks(3);
            const auto look = [&] {
                return StillGlow{desktop.gpu->frames, desktop.gpu->lastUniforms.greenlightTime,
                                 desktop.windows->made.back()->alpha()};
            };
            risen = look();
            // Twelve steps of 5 s make the minute, with a tick after each so that the loop has a
            // chance to draw.
            for (int k = 0; k < 12; ++k) {
                clock.t += 5;
                ticks(1);
            }
            afterAMinute = look();
            approve ? flag.approve() : flag.cancel();
            ticks(1);
            firstEndingTick = look();
            // A fade that has just begun can still look like full strength, so the cancel case is
            // judged 0.1 s later, when the alpha must lie strictly between 0 and 1.
            clock.t += 0.1;
            ticks(1);
            secondEndingTick = look();
            // Let the ending run out.
            for (int k = 0; k < 20 && !ended; ++k) {
                clock.t += 0.1;
                ticks(1);
            }
        });
        EXPECT_TRUE(OneShotGlow(deps).play(held()));
        ended = true;
        EXPECT_GT(risen.frames, 0);
        EXPECT_EQ(afterAMinute.frames, risen.frames) << "no frame while nothing changes";
        if (approve) {
            EXPECT_GT(firstEndingTick.frames, afterAMinute.frames) << "the green finish is drawn on the first tick";
            EXPECT_GE(firstEndingTick.greenlightTime, 0);
        } else {
            // The fade began on the first tick after the flag: 0.1 s later it has dimmed the glow.
            EXPECT_GT(secondEndingTick.frames, afterAMinute.frames);
            EXPECT_LT(secondEndingTick.alpha, 1);
            EXPECT_GT(secondEndingTick.alpha, 0);
        }
        // Each drawn frame must be reported exactly once, during the ending as well.
        EXPECT_EQ(presentedSeen, desktop.gpu->frames);
        EXPECT_TRUE(allClosed());
    }
}

TEST_F(OneShotGlowTest, SkipsOrFallsBack) {
    auto invalid = test::FakeDesktop::options();
    // Both the list and the single colour are unreadable, so no colour is left to draw with. The
    // fallback could not help either and must not be asked.
    invalid.colors = {"zzz"};
    invalid.colorHex = "xyz";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(glow(true).play(invalid));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vivad-ozuv: aura: invalid colour 'xyz'; skipping\n");
    EXPECT_EQ(fallbackRuns, 0);

    // Forced fallback: exactly "1".
    desktop.environment = {{"VIVAD_OZUV_FORCE_AURORA", "1"}};
    EXPECT_TRUE(glow(true).play(test::FakeDesktop::options()));
    EXPECT_EQ(fallbackRuns, 1);
    EXPECT_EQ(desktop.gpu->frames, 0);
    // None of these values forces the fallback, so the glow is really played and the count stays
    // at 1. The short duration keeps the three runs brief.
    for (const char* value : {" 1", "true", "yes"}) {
        desktop.environment = {{"VIVAD_OZUV_FORCE_AURORA", value}};
        auto options = test::FakeDesktop::options();
        options.durationMs = 300;
        EXPECT_TRUE(glow(true).play(options)) << value;
    }
    EXPECT_EQ(fallbackRuns, 1);

    // No compositing manager: the GPU path is unavailable and the fallback is asked.
    desktop.environment.clear();
    desktop.compositor.compositing = false;
    EXPECT_TRUE(glow(true).play(test::FakeDesktop::options()));
    EXPECT_EQ(fallbackRuns, 2);
    // Without a fallback the same situation is reported as a failure.
    EXPECT_FALSE(glow(false).play(test::FakeDesktop::options()));

    // Compositing is still off, yet the count stays at 2: without a screen play gives up before it
    // asks the fallback.
    desktop.screens.list.clear();
    EXPECT_FALSE(glow(true).play(test::FakeDesktop::options()));
    EXPECT_EQ(fallbackRuns, 2);
}

} // namespace
} // namespace vo

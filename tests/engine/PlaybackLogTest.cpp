// The verbose line that marks when a glow first reached the screen: the moment latency measurements read.
#include "FakePlaybackPlatform.h"
#include "engine/PulseLog.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vo {
namespace {

using test::captureStderr;
using test::glow;

struct PlaybackLog : ::testing::Test {
    FakeClock clock{1000.0};
    test::FakePlaybackPlatform fakes{clock};
    FakeTimerFactory& timers = fakes.timers;
    test::FakeGlowRenderer& renderer = fakes.renderer;
    VeskPlaybackController controller{fakes.platform};
    bool wasVerbose = PulseLog::isVerbose();

    ~PlaybackLog() override { PulseLog::setVerbose(wasVerbose); }
};

TEST_F(PlaybackLog, OneLineAtTheFirstFrameThatReachesTheScreenWithItsClockTime) {
    PulseLog::setVerbose(true);
    // Frames that reach nothing (windows not yet exposed) do not count; the first one that does is logged once.
    renderer.presents = false;
    const std::string out = captureStderr([&] {
        EXPECT_TRUE(controller.play(glow(), false, false, nullptr, nullptr, 120));
        timers.advance(0.05);
        renderer.presents = true;
        clock.set(1000.25);
        timers.advance(0.02);
        timers.advance(0.5);
    });
    EXPECT_EQ(out.find("vivad-ozuv: playback[claude]: first frame presented at 1000.250000\n"), 0u) << out;
    EXPECT_EQ(out.find("first frame", out.find('\n')), std::string::npos) << "logged once: " << out;
}

TEST_F(PlaybackLog, AFramePresentedWhenItsWindowIsExposedIsTheFirstFrame) {
    PulseLog::setVerbose(true);
    // The first frame is asked for before the windows are mapped; a window presents it the moment it is exposed,
    // between two ticks. That is when the glow reached the screen, and it counts as a presented frame.
    renderer.presents = false;
    std::shared_ptr<PlaybackSession> session;
    const std::string out = captureStderr([&] {
        EXPECT_TRUE(controller.play(glow(), false, false, nullptr, nullptr, 120));
        session = controller.active();
        ASSERT_TRUE(session);
        ASSERT_TRUE(renderer.made.back()->onDeferredPresent);
        clock.set(1000.008);
        renderer.made.back()->onDeferredPresent();
        EXPECT_EQ(session->presentedFrames(), 1);
        renderer.presents = true;
        timers.advance(0.02);
    });
    EXPECT_EQ(out.find("vivad-ozuv: playback[claude]: first frame presented at 1000.008000\n"), 0u) << out;
    EXPECT_EQ(out.find("first frame", out.find('\n')), std::string::npos) << "logged once: " << out;
    EXPECT_EQ(session->presentedFrames(), 2);
}

TEST_F(PlaybackLog, AFrameThatReachedTheScreenOnlyAtExposeKeepsTheGlowAvailable) {
    // No tick ever presents (the windows stay unexposed to the timer's frames), but the kept first frame did
    // reach the screen: the glow runs its course and completes instead of being reported unavailable.
    renderer.presents = false;
    int completed = 0, unavailable = 0;
    ASSERT_TRUE(controller.play(
        glow(), false, false, [&] { ++completed; }, [&] { ++unavailable; }, 120));
    renderer.made.back()->onDeferredPresent();
    timers.advance(0.7);
    EXPECT_EQ(unavailable, 0);
    timers.advance(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(unavailable, 0);
    // After the end the windows are gone: a late call changes nothing.
    renderer.made.back()->onDeferredPresent();
}

TEST_F(PlaybackLog, NothingWithoutVerboseMode) {
    PulseLog::setVerbose(false);
    const std::string out = captureStderr([&] {
        EXPECT_TRUE(controller.play(glow(), false, false, nullptr, nullptr, 120));
        timers.advance(0.5);
    });
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace vo

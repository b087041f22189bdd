// The playback controller and its sessions on fakes: a fake clock drives the frame timers, a fake window server
// stands for the desktop, and a fake renderer records what would be drawn.
#include "FakePlaybackPlatform.h"
#include "engine/playback/FocusDismissPolicy.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vo {
namespace {

using test::FakeGlowRenderer;
using test::glow;
// Compares false with every number, itself included, which makes it useful both as a "not set"
// mark and as bad input for the limits.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// How a request ended.
struct Outcome {
    int completed = 0;
    int unavailable = 0;
    // Stays NaN until a callback runs, so a range check on a request that has not ended fails
    // instead of passing by chance.
    double endedAt = kNaN;
    int total() const { return completed + unavailable; }
};

// The references are shorthand for members of the fakes, so the fakes must be declared before
// them: members are initialised in declaration order. The controller comes last and is therefore
// destroyed first, while the clock, timers and windows it uses still exist.
struct PlaybackFixture : ::testing::Test {
    FakeClock clock{1000.0};
    test::FakePlaybackPlatform fakes{clock};
    FakeWindowServer& windows = fakes.windows;
    FakeProcessTable& processes = fakes.processes;
    FakeInputMonitor& input = fakes.input;
    FakeTimerFactory& timers = fakes.timers;
    ScreenEventsBase& screens = fakes.screens;
    FakeGlowRenderer& renderer = fakes.renderer;
    PlaybackPlatform& platform = fakes.platform;
    // Held by pointer so that a test can release it in the middle of a glow or build it again
    // after changing the platform.
    std::unique_ptr<VeskPlaybackController> controller = std::make_unique<VeskPlaybackController>(platform);

    static constexpr int32_t kAgentPid = 50;
    static constexpr uint32_t kAgentWindow = 10;

    PlaybackFixture() {
        processes.self = 4242;
        // The list runs from front to back: window 20 of process 60 lies in front of the agent's
        // two windows. Those two have the same size, so only their order or an explicit number
        // tells them apart.
        windows.windows = {FakeWindowServer::normal(20, 60, QRectF(0, 0, 900, 700)),
                           FakeWindowServer::normal(kAgentWindow, kAgentPid, QRectF(100, 100, 600, 400)),
                           FakeWindowServer::normal(11, kAgentPid, QRectF(300, 300, 600, 400))};
        windows.frontmost = 60;
    }

    // Starts a glow and counts how it ends. The callbacks keep a reference to the outcome, so the
    // outcome must outlive the request. This is why loops with an outcome of their own dismiss the
    // glow without a fade before the round ends: the callback then runs while the outcome still
    // exists.
    bool play(const ScreenEdgeGlowActuator::Options& o, Outcome& out, bool holdUntilFocused = false,
              bool interactionHold = false, double maxHold = 120) {
        return controller->play(
            o, holdUntilFocused, interactionHold,
            [&out, this] {
                ++out.completed;
                out.endedAt = clock.now();
            },
            [&out, this] {
                ++out.unavailable;
                out.endedAt = clock.now();
            },
            maxHold);
    }
    // Valid only while a glow is active. Tests that need the start after the end must read it
    // beforehand, because the controller lets go of a finished session.
    double started() const { return controller->active() ? controller->active()->startTime() : kNaN; }
};

// --- plain glows, unavailable glows, hold limits ---

TEST_F(PlaybackFixture, PlainGlowRunsItsDurationAndCompletesOnce) {
    // Anything shorter than 0.3 s is raised to 0.3 s, including zero and negative requests; longer
    // durations are kept as they are.
    struct Case {
        int64_t durationMs;
        double seconds;
    } cases[] = {{1000, 1.0}, {0, 0.3}, {-40, 0.3}, {250, 0.3}, {2500, 2.5}};
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(c.durationMs), out));
        const double start = started();
        // Keeps the session alive for the checks even after the controller has dropped it.
        auto session = controller->active();
        EXPECT_EQ(session->duration(), c.seconds);
        EXPECT_FLOAT_EQ(renderer.made.back()->frames.front().shaderDuration, float(c.seconds));
        // Not the transparent picture of the start itself, which would leave the first visible frame to the
        // timer's next tick.
        EXPECT_EQ(renderer.made.back()->frames.front().now, start + PlaybackSession::firstFrameLeadSeconds)
            << "the first frame is drawn at once, one refresh into the glow";
        // Stops 0.02 s early, slightly more than one 60 Hz tick (0.0167 s), so that the last tick
        // before the end is not mistaken for the end.
        timers.advance(c.seconds - 0.02);
        EXPECT_EQ(out.total(), 0) << c.durationMs;
        EXPECT_TRUE(controller->isActive());
        timers.advance(0.05);
        EXPECT_EQ(out.completed, 1) << c.durationMs;
        EXPECT_EQ(out.unavailable, 0);
        // The end is noticed by a frame tick and not at the exact moment, so it may come up to one
        // 60 Hz interval late but not early.
        EXPECT_GE(out.endedAt - start, c.seconds);
        EXPECT_LT(out.endedAt - start, c.seconds + 1.0 / 60 + 1e-9);
        EXPECT_FALSE(controller->isActive());
        EXPECT_TRUE(renderer.made.back()->closed);
        EXPECT_EQ(timers.activeCount(), 0);
        // A plain glow's window alpha stays 1 until it closes.
        for (double a : renderer.made.back()->alphas) EXPECT_EQ(a, 1.0);
        // A glow must report its end once. The extra five seconds would show a timer that is still
        // running and reports again.
        timers.advance(5);
        EXPECT_EQ(out.total(), 1);
    }
}

TEST_F(PlaybackFixture, NothingReachingTheScreenIsUnavailable) {
    renderer.presents = false;
    // With no frame shown and none on its way, a glow is given up after 0.6 s or its own duration,
    // whichever comes first: 5000 ms ends at 0.6 s, 300 ms at 0.3 s, and 0 ms is first raised to
    // 0.3 s. A held glow ignores its duration and gets the 0.6 s.
    struct Case {
        int64_t durationMs;
        bool hold;
        double endsAfter;
    } cases[] = {{5000, false, 0.6}, {300, false, 0.3}, {0, false, 0.3}, {5000, true, 0.6}};
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(c.durationMs, c.hold), out));
        const double start = started();
        timers.advance(c.endsAfter - 0.02);
        EXPECT_EQ(out.total(), 0);
        timers.advance(0.04);
        EXPECT_EQ(out.unavailable, 1) << c.durationMs;
        EXPECT_EQ(out.completed, 0);
        EXPECT_NEAR(out.endedAt - start, c.endsAfter, 1.0 / 60 + 1e-9);
        EXPECT_FALSE(controller->isActive());
        timers.advance(5);
        EXPECT_EQ(out.total(), 1);
    }
}

// A slow renderer: the glow's window is still being mapped (a loaded desktop), so its first frame reaches the
// screen only later. The glow is not given up; it waits at its start and then plays whole.
TEST_F(PlaybackFixture, AFirstFrameStillOnItsWayIsWaitedForAndTheGlowPlaysWhole) {
    // Each wait is longer than the 0.6 s after which a glow with nothing on its way is given up.
    // The longest, 12 s, must stay below the session's first-frame limit or the glow would end as
    // unavailable.
    struct Case {
        int64_t durationMs;
        bool hold;
        double showsAfter;
    } cases[] = {{2200, false, 1.5}, {300, false, 1.0}, {5000, true, 3.0}, {2200, false, 12.0}};
    for (const auto& c : cases) {
        renderer.presents = false;
        // This is what separates the case from an unavailable glow: the frame has not been shown,
        // but the renderer reports that it is still coming.
        renderer.framesPending = true;
        Outcome out;
        // The hold limit of 5 s matters for the held row. It waits 3 s for its first frame; if the
        // wait counted, only 2 s of the hold would be left once the glow shows.
        ASSERT_TRUE(play(glow(c.durationMs, c.hold), out, false, false, 5));
        auto session = controller->active();
        timers.advance(c.showsAfter);
        EXPECT_EQ(out.total(), 0) << "a glow whose frame is on its way is not given up; " << c.showsAfter;
        ASSERT_TRUE(controller->isActive());
        EXPECT_TRUE(session->isWaitingForFirstFrame());
        auto rec = renderer.made.back();
        // Waiting, it asks for the glow's first instant only, which shows nothing.
        EXPECT_EQ(rec->frames.back().now, rec->frames.back().startTime);

        ASSERT_TRUE(rec->onDeferredPresent);
        // Stands for the window being exposed and showing the frame kept for it. The two switches
        // below then let the following ticks present directly.
        rec->onDeferredPresent();
        renderer.presents = true;
        renderer.framesPending = false;
        timers.advance(0.02);
        EXPECT_FALSE(session->isWaitingForFirstFrame());
        // The start time moves along with the wait, so the age of the glow is close to zero when
        // it first shows, however long the wait was.
        EXPECT_LT(rec->frames.back().now - rec->frames.back().startTime, 0.03) << "the glow starts once it shows";
        const double length = c.hold ? session->maxHoldSeconds() : session->duration();
        timers.advance(length - 0.1);
        EXPECT_EQ(out.total(), 0) << "it plays whole from its first frame; " << c.durationMs;
        // Leaves room for the rest of the length and, for the held row, the 0.14 s fade that
        // follows the limit.
        timers.advance(0.5);
        EXPECT_EQ(out.completed, 1) << c.durationMs;
        EXPECT_EQ(out.unavailable, 0);
    }
}

TEST_F(PlaybackFixture, AFirstFrameThatNeverArrivesEndsAsUnavailableWithinItsBound) {
    renderer.presents = false;
    renderer.framesPending = true;
    // Held and plain glows share the same bound on the wait, so a window that is never exposed
    // cannot keep a session alive for the whole of a long hold.
    for (const bool hold : {false, true}) {
        Outcome out;
        ASSERT_TRUE(play(glow(2200, hold), out));
        const double start = started();
        timers.advance(PlaybackSession::firstFrameLimitSeconds - 0.05);
        EXPECT_EQ(out.total(), 0);
        timers.advance(0.1);
        EXPECT_EQ(out.unavailable, 1) << hold;
        EXPECT_EQ(out.completed, 0);
        EXPECT_NEAR(out.endedAt - start, PlaybackSession::firstFrameLimitSeconds, 1.0 / 30);
        EXPECT_TRUE(renderer.made.back()->closed);
    }
}

TEST_F(PlaybackFixture, HoldEndsByItsLimitWithAFade) {
    // Hold limits are kept between 1 s and 3600 s: 0.2 and -3 become 1, and 5000 becomes 3600. NaN
    // and infinity cannot be clamped in a useful way and give the default of 120 s.
    struct Case {
        double requested, limit;
    } cases[] = {{0.2, 1}, {5, 5}, {5000, 3600}, {kNaN, 120}, {kInf, 120}, {-3, 1}};
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(1000, true), out, false, false, c.requested));
        auto session = controller->active();
        EXPECT_EQ(session->maxHoldSeconds(), c.limit);
        // A held glow passes -1 instead of a duration, since its end is not known when it starts.
        // Its requested 1000 ms play no part.
        EXPECT_FLOAT_EQ(renderer.made.back()->frames.front().shaderDuration, -1.0f);
        const double start = started();
        timers.advance(c.limit - 0.02);
        EXPECT_FALSE(session->isFading()) << "a held glow outlives its duration";
        timers.advance(0.04);
        EXPECT_TRUE(session->isFading());
        // Reaching the limit only starts the fade; completion is reported when the fade is over.
        EXPECT_EQ(out.total(), 0);
        timers.advance(0.17);
        EXPECT_EQ(out.completed, 1);
        // The tolerance is two ticks, because two events are each noticed by a tick: the limit
        // being reached and the fade being over.
        EXPECT_NEAR(out.endedAt - start, c.limit + 0.14, 2.0 / 60);
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, PlayFailsWithoutColourGpuOrOverlayAndLeavesTheOldGlowFading) {
    struct Case {
        const char* name;
        std::string color;
        bool environmentFails, itemsEmpty;
    } cases[] = {
        {"no colour", "zzz", false, false}, {"no GPU", "#00FF00", true, false}, {"no overlay", "#00FF00", false, true}};
    for (const auto& c : cases) {
        // The old glow needs a working renderer, so the failures of the previous round are cleared
        // first and this round's are set only once the old glow is running.
        renderer.environmentFails = renderer.itemsEmpty = false;
        Outcome old, failed;
        ASSERT_TRUE(play(glow(5000), old));
        auto previous = controller->active();
        renderer.environmentFails = c.environmentFails;
        renderer.itemsEmpty = c.itemsEmpty;
        EXPECT_FALSE(play(glow(5000, false, SurfaceList{AuraSurface::bezel}, std::nullopt, c.color), failed)) << c.name;
        // The old glow has already been taken off the active place when the new one fails, and it
        // is not put back. It fades out and completes as if it had been replaced.
        EXPECT_FALSE(controller->isActive());
        EXPECT_TRUE(previous->isFading()) << c.name;
        timers.advance(0.2);
        EXPECT_EQ(old.completed, 1);
        timers.advance(6);
        // A false return is the whole answer for a failed request: neither callback follows, so
        // the caller has to act on the return value.
        EXPECT_EQ(failed.total(), 0) << c.name;
        EXPECT_EQ(renderer.openCount(), 0);
    }
}

// --- replacement and dismissal ---

TEST_F(PlaybackFixture, NewGlowFadesTheOldOneOver140ms) {
    Outcome first, second;
    ASSERT_TRUE(play(glow(5000), first));
    auto old = controller->active();
    auto oldRecord = renderer.made.back();
    timers.advance(0.5);
    ASSERT_TRUE(play(glow(5000), second));
    EXPECT_NE(controller->active(), old);
    ASSERT_EQ(controller->dissolving().size(), 1u);
    EXPECT_TRUE(old->isFading());
    const double fadeStart = clock.now();

    // Frames recorded from here on belong to the fade. The same index cuts the alpha record below,
    // which leaves out the steady part at full opacity.
    const size_t before = oldRecord->frames.size();
    timers.advance(0.13);
    EXPECT_EQ(first.total(), 0);
    // The fade's opacity is one minus smoothstep: falling, 0.5 at 0.07 s.
    std::vector<double> fade(oldRecord->alphas.begin() + long(before), oldRecord->alphas.end());
    ASSERT_GE(fade.size(), 6u);
    for (size_t i = 1; i < fade.size(); ++i) EXPECT_LT(fade[i], fade[i - 1]);
    for (size_t i = before; i < oldRecord->frames.size(); ++i) {
        // The curve runs over 0.14 s. At 0.07 s, a is 0.5 and the opacity is 1 − 0.25 × 2 = 0.5;
        // at 0.035 s, a is 0.25 and the opacity is 1 − 0.0625 × 2.5 = 0.84375. The window's alpha
        // and the opacity handed to the frame both fall during the fade.
        const double a = (oldRecord->frames[i].now - fadeStart) / 0.14;
        EXPECT_NEAR(oldRecord->frames[i].opacity, 1 - a * a * (3 - 2 * a), 1e-9);
        EXPECT_TRUE(oldRecord->frames[i].fading);
    }
    timers.advance(0.02);
    EXPECT_EQ(first.completed, 1);
    EXPECT_NEAR(first.endedAt - fadeStart, 0.14, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(controller->dissolving().empty());
    EXPECT_TRUE(controller->isActive());
    EXPECT_EQ(second.total(), 0);
}

TEST_F(PlaybackFixture, AFloodOfGlowsKeepsOnlyTheNewestAndTheOneItReplacedOnScreen) {
    // Glows arriving faster than a fade lasts (no time passes between them): each new one ends the glows still
    // fading at once, so the windows on screen never add up.
    constexpr int kGlows = 500;
    // Sized once before the loop: the callbacks hold references to the elements, and growing the
    // vector later would leave them dangling.
    std::vector<Outcome> outcomes(kGlows);
    size_t mostOpen = 0;
    for (int i = 0; i < kGlows; ++i) {
        ASSERT_TRUE(play(glow(5000), outcomes[size_t(i)]));
        mostOpen = std::max(mostOpen, size_t(renderer.openCount()));
        EXPECT_LE(controller->dissolving().size(), 1u);
    }
    EXPECT_LE(mostOpen, 2u);
    // Leaves out the last two glows: the newest is still playing and the one before it is still
    // fading. Every earlier one was ended by a later call to play, although the clock has not
    // moved.
    for (int i = 0; i + 2 < kGlows; ++i) EXPECT_EQ(outcomes[size_t(i)].completed, 1) << "glow " << i;
    EXPECT_EQ(outcomes[kGlows - 2].total(), 0) << "the one replaced last still fades";
    timers.advance(0.2);
    EXPECT_EQ(outcomes[kGlows - 2].completed, 1);
    EXPECT_EQ(renderer.openCount(), 1);
    for (const Outcome& o : outcomes) EXPECT_LE(o.total(), 1);
}

TEST_F(PlaybackFixture, DismissWithAndWithoutFade) {
    Outcome a, b;
    ASSERT_TRUE(play(glow(5000), a));
    controller->dismissActive(false);
    EXPECT_EQ(a.completed, 1) << "without fade it ends at once";
    EXPECT_FALSE(controller->isActive());

    ASSERT_TRUE(play(glow(5000), b));
    controller->dismissActive(true);
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(b.total(), 0);
    timers.advance(0.15);
    EXPECT_EQ(b.completed, 1);
    // A second dismissal finds no active glow and must be harmless, since callers cannot know
    // whether the glow has just ended by itself.
    controller->dismissActive(true); // idle: nothing happens
}

// --- sleep and wake ---

TEST_F(PlaybackFixture, SleepPausesAHeldGlowAndWakeExcludesThePausedTime) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true), out, false, false, 120));
    auto session = controller->active();
    auto record = renderer.made.back();
    const double start = started();
    // Uses up 30 s of the 120 s hold, so 90 s must be left after the wake.
    timers.advance(30);
    controller->pauseForSleep();
    EXPECT_TRUE(controller->isActive());
    EXPECT_TRUE(session->isPaused());
    EXPECT_EQ(record->alphas.back(), 0.0) << "paused windows go transparent";
    // With no timer running, neither the hold limit nor a focus check can end the glow during
    // sleep.
    EXPECT_EQ(timers.activeCount(), 0);
    const size_t framesAtPause = record->frames.size();

    timers.advance(10);
    EXPECT_EQ(record->frames.size(), framesAtPause);
    controller->resumeAfterWake();
    EXPECT_FALSE(session->isPaused());
    // The pause is taken out by moving the start forward by its length. The time since the start
    // is again 30 s at the wake, just as it was when the pause began.
    EXPECT_NEAR(session->startTime(), start + 10, 1e-9);
    EXPECT_EQ(record->frames.back().startTime, session->startTime()) << "the animation skips the pause too";
    EXPECT_EQ(record->alphas.back(), 1.0);

    // 30 + 89.9 is just under the limit of 120 s; the next 0.2 s crosses it. If the 10 s of sleep
    // counted, the hold would already have ended.
    timers.advance(89.9);
    EXPECT_FALSE(session->isFading()) << "the hold still has the time it had left at the pause";
    timers.advance(0.2);
    EXPECT_TRUE(session->isFading());
    timers.advance(0.2);
    EXPECT_EQ(out.completed, 1);
}

TEST_F(PlaybackFixture, SleepFinishesPlainAndFadingGlows) {
    // Three glows in a row: the third call ends the first glow at once, leaves the second fading
    // and becomes the active one. Sleep then meets a fading glow and a plain one, and finishes
    // both, because a pause is only for a held glow that is not fading yet.
    Outcome fading1, fading2, plain;
    ASSERT_TRUE(play(glow(5000), fading1));
    ASSERT_TRUE(play(glow(5000), fading2));
    ASSERT_TRUE(play(glow(5000), plain));
    EXPECT_EQ(controller->dissolving().size(), 1u) << "only the glow replaced last is still fading";
    EXPECT_EQ(fading1.completed, 1);
    controller->pauseForSleep();
    EXPECT_EQ(fading1.completed, 1);
    EXPECT_EQ(fading2.completed, 1);
    EXPECT_EQ(plain.completed, 1);
    EXPECT_TRUE(controller->dissolving().empty());
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(renderer.openCount(), 0);
    controller->resumeAfterWake();
    timers.advance(1);
    // One report for each glow: waking up brings none of them back and reports none a second time.
    EXPECT_EQ(fading1.total() + fading2.total() + plain.total(), 3);
}

TEST_F(PlaybackFixture, HeldGlowFadingAtSleepFinishesAndPausedGlowDismissesAtOnce) {
    Outcome a, b;
    // A limit of 1 s puts the glow into its fade at 1.05 s. A held glow in that state is treated
    // like any other fading glow and is finished by the sleep, not paused.
    ASSERT_TRUE(play(glow(1000, true), a, false, false, 1));
    timers.advance(1.05);
    ASSERT_TRUE(controller->active()->isFading());
    controller->pauseForSleep();
    EXPECT_EQ(a.completed, 1);

    ASSERT_TRUE(play(glow(1000, true), b));
    controller->pauseForSleep();
    // Asks for a fade, but a paused glow has no frame timer to drive one, so it has to finish
    // inside this call.
    controller->dismissActive(true);
    EXPECT_EQ(b.completed, 1) << "a paused glow cannot fade";
    EXPECT_FALSE(controller->isActive());
}

// --- focus hold ---

TEST_F(PlaybackFixture, FocusHoldEndsWhenTheAgentWindowIsFocused) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::bezel}, kAgentWindow), out, true, false));
    auto session = controller->active();
    ASSERT_TRUE(session->focusTarget());
    EXPECT_EQ(session->focusTarget()->windowID, kAgentWindow);
    EXPECT_EQ(windows.observerCount(), 1u);

    // Another window of the same application in front: not yet.
    windows.raise(11);
    windows.activate(kAgentPid);
    timers.advance(2);
    EXPECT_FALSE(session->isFading());

    windows.raise(kAgentWindow);
    windows.activate(kAgentPid); // the activation observer checks at once
    EXPECT_TRUE(session->isFading());
    timers.advance(0.15);
    EXPECT_EQ(out.completed, 1);
    // The activation observer must go with the glow; left registered, it would call into a session
    // that has ended.
    EXPECT_EQ(windows.observerCount(), 0u);
}

TEST_F(PlaybackFixture, FocusHoldNoticedByThePeriodicCheck) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::bezel}, kAgentWindow), out, true, false));
    timers.advance(0.5);
    windows.raise(kAgentWindow);
    windows.frontmost = kAgentPid; // no activation notice: the 0.12 s check finds it
    // Slightly more than the 0.12 s between checks, so one of them has run whatever its phase was
    // when the focus changed.
    timers.advance(0.13);
    EXPECT_TRUE(controller->active() == nullptr || controller->active()->isFading());
    timers.advance(0.15);
    EXPECT_EQ(out.completed, 1);
}

TEST_F(PlaybackFixture, ClosingTheAgentWindowEndsAFocusHold) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::bezel}, kAgentWindow), out, true, false));
    timers.advance(1);
    windows.remove(kAgentWindow);
    // Covers the worst case: up to 0.12 s until the next check notices that the window is gone,
    // then the 0.14 s fade, with a frame tick of delay for each.
    timers.advance(0.3);
    EXPECT_EQ(out.completed, 1);
}

TEST_F(PlaybackFixture, AlreadyFocusedFocusHoldPlaysAsATimedGlow) {
    windows.raise(kAgentWindow);
    windows.frontmost = kAgentPid;
    Outcome out;
    ASSERT_TRUE(play(glow(1500, true, SurfaceList{AuraSurface::bezel}, kAgentWindow), out, true, false));
    auto session = controller->active();
    // There is no focus to wait for, so the hold is switched off when the glow starts and the
    // target is dropped. The glow then runs its requested 1500 ms and does not stay until the
    // limit.
    EXPECT_FALSE(session->options().hold);
    EXPECT_FALSE(session->focusTarget());
    timers.advance(1.52);
    EXPECT_EQ(out.completed, 1);
}

TEST_F(PlaybackFixture, HoldWithoutATargetEndsOnlyByLimitOrDismissal) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true), out, true, false, 5));
    EXPECT_FALSE(controller->active()->focusTarget());
    // Neither the activation nor the key press may end this glow: it has no window to compare
    // with, and input counts only for an interaction hold.
    windows.activate(kAgentPid);
    input.press(InputKind::key);
    timers.advance(4.9);
    EXPECT_EQ(out.total(), 0);
    timers.advance(0.3);
    EXPECT_EQ(out.completed, 1);
}

// --- interaction hold ---

TEST_F(PlaybackFixture, InteractionHoldWithoutAWindowEndsOnInput) {
    // Input counts if it came at least 0.35 s after the start and is at most 1 s old when noticed.
    // The key at 0.2 s is too early even when it is noticed at 0.5 s; the key at 0.5 s noticed at
    // 1.7 s is 1.2 s old.
    struct Case {
        const char* name;
        InputKind kind;
        double at;        // seconds after the start the input happens
        double noticedAt; // seconds after the start it is noticed
        bool ends;
    } cases[] = {
        {"key at 0.5", InputKind::key, 0.5, 0.6, true},
        {"mouse at 0.5", InputKind::mouseDown, 0.5, 0.6, true},
        {"scroll at 0.5", InputKind::scroll, 0.5, 0.6, true},
        {"key at 0.2 noticed later", InputKind::key, 0.2, 0.5, false},
        {"key at 0.5 noticed after 1 s", InputKind::key, 0.5, 1.7, false},
    };
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::pointer}), out, true, true));
        auto session = controller->active();
        EXPECT_TRUE(session->interactionHold());
        // Without a target window there is no change of focus to wait for, so the session counts
        // as focused from the start and is left to input, its limit or a dismissal.
        EXPECT_TRUE(session->startedAlreadyFocused());
        const double start = started();
        // The input is recorded at its moment; the periodic check notices it later.
        clock.set(start);
        timers.advance(c.at);
        const double inputTime = clock.now();
        timers.advance(c.noticedAt - c.at - 1e-6);
        const double age = clock.now() - inputTime;
        // The fake is told how long ago the input happened. This reproduces input that came
        // between two checks and is noticed only by the later one.
        input.press(c.kind, age);
        timers.advance(0.13);
        EXPECT_EQ(session->isFading() || session->isFinished(), c.ends) << c.name;
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, ClickMonitorEndsAnInteractionHoldAfter350ms) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::pointer}), out, true, true));
    auto session = controller->active();
    // The first click comes 0.2 s after the start, inside the 0.35 s in which input is ignored;
    // without that span, the action that caused the glow could end it. The second click comes at
    // 0.4 s and counts.
    timers.advance(0.2);
    input.click();
    EXPECT_FALSE(session->isFading());
    timers.advance(0.2);
    input.scroll(/*momentumPhase*/ 1);
    EXPECT_FALSE(session->isFading()) << "momentum scrolls never count";
    // The check is due only every 0.12 s; a click reaches the monitor at once.
    input.click();
    EXPECT_TRUE(session->isFading());
    timers.advance(0.15);
    EXPECT_EQ(out.completed, 1);
    EXPECT_EQ(input.observerCount(), 0u);
}

TEST_F(PlaybackFixture, InteractionHoldWithTheAgentFrontmostWaitsForFocusToBeLostFirst) {
    windows.raise(kAgentWindow);
    windows.frontmost = kAgentPid;
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), out, true, true));
    auto session = controller->active();
    ASSERT_TRUE(session->focusTarget());
    EXPECT_TRUE(session->startedAlreadyFocused());
    // The agent was in front before the glow began, so another activation of it is no sign that
    // the user came back.
    windows.activate(kAgentPid);
    timers.advance(3);
    EXPECT_FALSE(session->isFading()) << "frontmost from the start and no input";

    // Another application comes to the front, which clears the mark of having started focused.
    // From then on the return to the agent counts as the awaited focus and ends the hold.
    windows.activate(60);
    timers.advance(0.2);
    EXPECT_FALSE(session->isFading());
    EXPECT_FALSE(session->startedAlreadyFocused());
    windows.activate(kAgentPid);
    EXPECT_TRUE(session->isFading());
    timers.advance(0.15);
    EXPECT_EQ(out.completed, 1);
}

TEST_F(PlaybackFixture, InteractionHoldWithATargetCountsInputOnlyWhileTheAgentIsFrontmost) {
    windows.raise(kAgentWindow);
    windows.frontmost = kAgentPid;
    // A key counts wherever the pointer is, as long as the agent is frontmost. A mouse press
    // beside the window counts only once it is 0.08 s old, so 0.01 s is too fresh and 0.09 s is
    // enough; on the window it counts at once. A scroll counts only on the window.
    struct Case {
        const char* name;
        InputKind kind;
        double age;
        QPointF pointer; // bottom-left coordinates; the agent's window covers x 100...700, y 300...700
        bool ends;
    } cases[] = {
        {"key", InputKind::key, 0.01, {10, 10}, true},
        {"fresh mouse-down elsewhere", InputKind::mouseDown, 0.01, {850, 100}, false},
        {"older mouse-down elsewhere", InputKind::mouseDown, 0.09, {850, 100}, true},
        {"fresh mouse-down on the window", InputKind::mouseDown, 0.01, {200, 500}, true},
        {"scroll elsewhere", InputKind::scroll, 0.09, {850, 100}, false},
        {"scroll on the window", InputKind::scroll, 0.01, {200, 500}, true},
    };
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), out, true, true));
        auto session = controller->active();
        timers.advance(1.0);
        input.pointer = c.pointer;
        input.press(c.kind, c.age);
        // Just over the 0.12 s interval, so that one periodic check runs after the input is
        // recorded.
        timers.advance(0.121);
        EXPECT_EQ(session->isFading(), c.ends) << c.name;
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, InputMustComeAfterTheResume) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::pointer}), out, true, true));
    auto session = controller->active();
    // The glow is well past its first 0.35 s here. The key press after the wake is refused only
    // because that span is measured again from the resume.
    timers.advance(2);
    controller->pauseForSleep();
    timers.advance(5);
    controller->resumeAfterWake();
    input.press(InputKind::key);
    timers.advance(0.3);
    EXPECT_FALSE(session->isFading()) << "input in the first 0.35 s after the resume does not count";
    timers.advance(0.1);
    input.press(InputKind::key);
    timers.advance(0.15);
    EXPECT_TRUE(session->isFading());
}

// --- target windows ---

TEST_F(PlaybackFixture, WindowTargetComesFromTheRequestedNumber) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, false, SurfaceList{AuraSurface::window}, kAgentWindow), out));
    ASSERT_TRUE(renderer.made.back()->windowTarget);
    EXPECT_EQ(renderer.made.back()->windowTarget->windowID, kAgentWindow);
    // The frame is turned from top-left to bottom-left coordinates: on a primary screen 800 high,
    // 800 − 100 − 400 = 300. Position and size along x stay the same.
    EXPECT_EQ(renderer.made.back()->windowTarget->frameAppKit, QRectF(100, 300, 600, 400));
}

TEST_F(PlaybackFixture, WindowNumberZeroNeverPicksAnotherApplicationsWindow) {
    Outcome out;
    // Zero is a number that was given but names no window. It leaves the glow without a target,
    // unlike the unknown number 999 in the next test, which falls back to the front window.
    ASSERT_TRUE(play(glow(1000, false, SurfaceList{AuraSurface::window}, 0u), out));
    EXPECT_FALSE(renderer.made.back()->windowTarget);
    EXPECT_FALSE(controller->active()->windowTarget());
}

TEST_F(PlaybackFixture, UnknownWindowNumberFallsBackToTheFrontWindow) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, false, SurfaceList{AuraSurface::window}, 999u), out));
    ASSERT_TRUE(renderer.made.back()->windowTarget);
    EXPECT_EQ(renderer.made.back()->windowTarget->windowID, 20u);
}

TEST_F(PlaybackFixture, WithoutANumberTheAgentProcessWindowIsFound) {
    platform.environment = [] { return Environment{{"VIVAD_OZUV_WINDOW_PID", "50"}}; };
    // Built again once the environment function has been replaced, so the test does not depend on
    // when the controller reads it.
    controller = std::make_unique<VeskPlaybackController>(platform);
    Outcome out;
    ASSERT_TRUE(play(glow(1000, false, SurfaceList{AuraSurface::window}), out));
    ASSERT_TRUE(renderer.made.back()->windowTarget);
    EXPECT_EQ(renderer.made.back()->windowTarget->pid, kAgentPid);
    EXPECT_EQ(renderer.made.back()->windowTarget->windowID, kAgentWindow) << "equal areas: the front one";
    controller->dismissActive(false);
    // Window 11 now measures 700 × 500 = 350000 against 600 × 400 = 240000 for window 10. It wins
    // although window 10 is still in front of it: area comes first, and the order only settles a
    // tie.
    windows.find(11)->rootBounds = QRectF(0, 0, 700, 500);
    ASSERT_TRUE(play(glow(1000, false, SurfaceList{AuraSurface::window}), out));
    EXPECT_EQ(renderer.made.back()->windowTarget->windowID, 11u) << "the largest window of the process";
}

// --- callbacks, re-entrance and release ---

TEST_F(PlaybackFixture, CallbackMayStartANewGlowOrReleaseTheController) {
    Outcome second;
    int first = 0;
    ASSERT_TRUE(controller->play(
        glow(500), false, false,
        [&] {
            ++first;
            // Starts a glow from inside the end of another. The finished session must have left
            // the active place before its callback runs, or the cleanup after the callback would
            // remove the new glow.
            EXPECT_TRUE(play(glow(500), second));
        },
        nullptr, 120));
    timers.advance(0.52);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(controller->isActive());
    timers.advance(0.52);
    EXPECT_EQ(second.completed, 1);

    int released = 0;
    ASSERT_TRUE(controller->play(
        glow(500), false, false,
        [&] {
            ++released;
            // Destroys the controller while one of its own sessions is reporting. Code that runs
            // after a callback must therefore not assume that the controller still exists.
            controller.reset();
        },
        nullptr, 120));
    timers.advance(0.6);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(renderer.openCount(), 0);
}

TEST_F(PlaybackFixture, GlowStartedFromTheReplacedGlowsCallbackStillEndsOnce) {
    // A paused glow cannot fade: replacing it finishes it at once, inside `play`, and its completion plays again.
    Outcome fromCallback, newest;
    int paused = 0;
    ASSERT_TRUE(controller->play(
        glow(1000, true), false, false,
        [&] {
            ++paused;
            EXPECT_TRUE(play(glow(5000), fromCallback));
        },
        nullptr, 120));
    // Pausing, waking and pausing again leaves the glow held and paused, with its callback still
    // to come.
    controller->pauseForSleep();
    controller->resumeAfterWake();
    controller->pauseForSleep();
    // Two calls to play are nested here. The outer one finishes the paused glow, whose callback
    // starts another glow before the outer call has installed its own. The outer call must look at
    // the active place again afterwards and fade what it finds there, or that glow would be
    // dropped without a report.
    ASSERT_TRUE(play(glow(5000), newest));
    EXPECT_EQ(paused, 1);
    ASSERT_TRUE(controller->isActive());
    ASSERT_EQ(controller->dissolving().size(), 1u) << "the glow from the callback fades like a replaced one";
    timers.advance(0.2);
    EXPECT_EQ(fromCallback.completed, 1);
    EXPECT_EQ(newest.total(), 0);
    EXPECT_EQ(renderer.openCount(), 1);
}

TEST_F(PlaybackFixture, ReleasingTheControllerRemovesObserversWithoutCallbacks) {
    Outcome a, b;
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), a, true, true));
    // The second call leaves the first glow fading, so the release has to clean up a fading
    // session as well as the active one.
    ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), b, true, true));
    EXPECT_GT(windows.observerCount() + input.observerCount() + screens.observerCount(), 0u);
    controller.reset();
    EXPECT_EQ(windows.observerCount(), 0u);
    EXPECT_EQ(input.observerCount(), 0u);
    EXPECT_EQ(screens.observerCount(), 0u);
    EXPECT_EQ(renderer.openCount(), 0);
    // Longer than the 120 s hold limit, so a timer that outlived the controller would have
    // reported by now.
    timers.advance(200);
    EXPECT_EQ(a.total() + b.total(), 0);
}

// --- screen changes and frame rate ---

TEST_F(PlaybackFixture, ScreenChangeRebuildsTheOverlays) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true), out));
    auto first = renderer.made.back();
    // The windows are rebuilt inside the notification: the old ones are closed and the new ones
    // take over the current alpha, without waiting for a tick. The generation counts the rebuilds.
    screens.notify();
    EXPECT_TRUE(first->closed);
    auto second = renderer.made.back();
    EXPECT_EQ(second->generation, 1);
    EXPECT_EQ(second->alphas.back(), 1.0);

    controller->pauseForSleep();
    screens.notify();
    auto third = renderer.made.back();
    EXPECT_EQ(third->alphas.back(), 0.0) << "new windows stay transparent while paused";
    EXPECT_TRUE(second->closed);

    // Simulates a moment in which no screen can be drawn on. Closing the old windows then would
    // leave a running glow with nothing to show, so they are kept.
    renderer.rebuildEmpty = true;
    controller->resumeAfterWake();
    screens.notify();
    EXPECT_FALSE(third->closed) << "nothing drawable: the old items stay";
}

TEST_F(PlaybackFixture, FrameRateFollowsTheFastestScreenUpTo120) {
    // The rate is kept between 60 and 120 frames per second: 144 is drawn at 120, 30 at 60, and 90
    // is used as it is.
    struct Case {
        int fps;
        double interval;
    } cases[] = {{60, 1.0 / 60}, {144, 1.0 / 120}, {90, 1.0 / 90}, {30, 1.0 / 60}};
    for (const auto& c : cases) {
        renderer.framesPerSecond = c.fps;
        Outcome out;
        ASSERT_TRUE(play(glow(1000), out));
        EXPECT_NEAR(timers.activeInterval(), c.interval, 1e-12) << c.fps;
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, AClickDuringAnInteractionHoldWithATargetCountsOnlyOnThatWindow) {
    // The agent's window covers x 100...700, y 300...700 (bottom-left coordinates), in front of the others.
    windows.raise(kAgentWindow);
    windows.frontmost = 60;
    // A click seen by the monitor needs both conditions: the agent is frontmost and the pointer is
    // on its window. The position alone is not enough while another application is in front.
    struct Case {
        const char* name;
        std::optional<int32_t> frontmost;
        QPointF pointer;
        bool ends;
    } cases[] = {
        {"on the window, agent in front", kAgentPid, {200, 500}, true},
        {"elsewhere, agent in front", kAgentPid, {850, 100}, false},
        {"on the window's place, another application in front", 60, {200, 500}, false},
    };
    for (const auto& c : cases) {
        Outcome out;
        ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), out, true, true));
        auto session = controller->active();
        timers.advance(0.5);
        windows.frontmost = c.frontmost; // no activation notice: only the click is looked at
        input.pointer = c.pointer;
        input.click();
        EXPECT_EQ(session->isFading(), c.ends) << c.name;
        controller->dismissActive(false);
        // Puts the other application back in front, so that the next glow does not start with the
        // agent already focused.
        windows.frontmost = 60;
    }
}

TEST_F(PlaybackFixture, InteractionHoldsCountTheAgentsApplicationInFrontAsFocus) {
    // Another window of the agent's application in front: a focus hold waits for the agent's own window, an
    // interaction hold ends as soon as the application is in front.
    for (bool interaction : {false, true}) {
        // The previous round leaves the agent in front. Without this reset the second hold would
        // start already focused and would wait for the focus to be lost first.
        windows.frontmost = 60;
        windows.raise(20);
        Outcome out;
        ASSERT_TRUE(play(glow(1000, true, SurfaceList{AuraSurface::window}, kAgentWindow), out, true, interaction));
        auto session = controller->active();
        timers.advance(0.5);
        windows.raise(11);
        windows.activate(kAgentPid);
        timers.advance(0.2);
        EXPECT_EQ(session->isFading(), interaction) << (interaction ? "interaction hold" : "focus hold");
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, AScreenChangeDuringTheFadeKeepsTheFadeCurve) {
    Outcome out;
    ASSERT_TRUE(play(glow(1000, true), out));
    timers.advance(0.5);
    controller->dismissActive(true);
    const double fadeStart = clock.now();
    // Half of the 0.14 s fade, the point where a restarted curve would show most clearly: 1
    // instead of about 0.5.
    timers.advance(0.07);
    screens.notify();
    auto rebuilt = renderer.made.back();
    ASSERT_EQ(rebuilt->generation, 1);
    // Half-way through the 0.14 s smoothstep: the new windows start at the old ones' alpha, not at 1.
    EXPECT_NEAR(rebuilt->alphas.back(), 0.5, 0.05);
    timers.advance(0.05);
    // Measured from the original start of the fade and not from the rebuild, which proves that the
    // new windows carry on the old curve.
    const double a = std::clamp((clock.now() - fadeStart) / 0.14, 0.0, 1.0);
    EXPECT_NEAR(rebuilt->alphas.back(), 1 - a * a * (3 - 2 * a), 1e-9) << "still the same curve";
    timers.advance(0.05);
    EXPECT_EQ(out.completed, 1);
    EXPECT_LT(out.endedAt - fadeStart, 0.14 + 1.0 / 60 + 1e-9) << "the fade ends on time";
}

TEST_F(PlaybackFixture, TheFrameTimerRestartsWhenThePointerRibbonMovesToAFasterScreen) {
    for (bool pointer : {true, false}) {
        renderer.framesPerSecond = 60;
        Outcome out;
        // The bezel round is the control: the rate changes in the same way, but such a glow does
        // not follow the pointer from screen to screen, so its timer must keep the rate it started
        // with.
        ASSERT_TRUE(play(glow(5000, false, SurfaceList{pointer ? AuraSurface::pointer : AuraSurface::bezel}), out));
        EXPECT_NEAR(timers.activeInterval(), 1.0 / 60, 1e-12);
        timers.advance(0.1);
        renderer.framesPerSecondFromNextFrame = 120; // the ribbon's items move to a 120 Hz screen
        timers.advance(0.05);
        EXPECT_NEAR(timers.activeInterval(), pointer ? 1.0 / 120 : 1.0 / 60, 1e-12) << (pointer ? "pointer" : "bezel");
        controller->dismissActive(false);
    }
}

TEST_F(PlaybackFixture, ASettledEdgeGlowDrawsAtTheSteadyRateAndFadesAtTheScreensRate) {
    // Glows on the screen's edge or notch settle to a slower steady rate, held or not. Glows on
    // the pointer or a window keep the screen's rate in this test, since what they follow can move
    // at any time.
    struct Case {
        const char* name;
        bool hold;
        SurfaceList surfaces;
        bool steadies;
    } cases[] = {
        {"held screen edge", true, {AuraSurface::bezel}, true},
        {"held notch and edge", true, {AuraSurface::bezel, AuraSurface::notch}, true},
        {"held pointer ribbon", true, {AuraSurface::pointer}, false},
        {"held window halo", true, {AuraSurface::window}, false},
        {"plain screen edge", false, {AuraSurface::bezel}, true},
        {"plain pointer ribbon", false, {AuraSurface::pointer}, false},
    };
    for (const auto& c : cases) {
        renderer.framesPerSecond = 120;
        Outcome out;
        ASSERT_TRUE(play(glow(5000, c.hold, c.surfaces, kAgentWindow), out));
        EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << c.name << ": the fade-in at the screen's rate";
        timers.advance(0.5);
        EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << c.name;
        // The change of rate falls between 0.5 and 0.7 s after the start, once the fade-in is
        // over.
        timers.advance(0.2);
        const double settled = c.steadies ? 1.0 / PlaybackSession::steadyFramesPerSecond : 1.0 / 120;
        EXPECT_NEAR(timers.activeInterval(), settled, 1e-12) << c.name;
        // Frames keep coming at that rate, each drawn at its own time.
        const auto before = renderer.made.back()->frames.size();
        timers.advance(1.0);
        // Counts the frames of one second, so the check covers the ticks that really ran and not
        // only the interval the timer reports. The margin allows for where the second begins
        // between two ticks.
        EXPECT_NEAR(double(renderer.made.back()->frames.size() - before), 1.0 / settled, 1.5) << c.name;
        controller->dismissActive(true);
        // Checked before any time passes: the timer must change inside the dismissal. At the
        // steady rate, the 0.14 s fade would get too few frames to look smooth.
        EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << c.name << ": the fade-out at the screen's rate";
        timers.advance(0.2);
        EXPECT_EQ(out.completed, 1) << c.name;
    }
}

TEST_F(PlaybackFixture, APointerRibbonAtRestDrawsAtTheSteadyRateUntilThePointerMoves) {
    renderer.framesPerSecond = 120;
    Outcome out;
    ASSERT_TRUE(play(glow(5000, true, SurfaceList{AuraSurface::bezel, AuraSurface::pointer}, kAgentWindow), out));
    // Says that nothing drawn needs the full rate at the moment. The session asks again while it
    // runs, so a pointer ribbon can change between the two rates as often as the pointer starts
    // and stops.
    renderer.needsScreenRate = false;
    timers.advance(0.5);
    EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << "the fade-in at the screen's rate";
    timers.advance(0.2);
    const double steady = 1.0 / PlaybackSession::steadyFramesPerSecond;
    EXPECT_NEAR(timers.activeInterval(), steady, 1e-12) << "at rest";
    renderer.needsScreenRate = true; // the pointer moves
    // One steady interval is enough, because the movement is noticed by the next tick, which then
    // restarts the timer at the screen's rate. 0.5 s at 120 Hz gives the 60 frames expected below.
    timers.advance(steady);
    EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << "moving";
    const auto before = renderer.made.back()->frames.size();
    timers.advance(0.5);
    EXPECT_NEAR(double(renderer.made.back()->frames.size() - before), 60, 1.5);
    renderer.needsScreenRate = false;
    timers.advance(1.0 / 60);
    EXPECT_NEAR(timers.activeInterval(), steady, 1e-12) << "at rest again";
    controller->dismissActive(true);
    EXPECT_NEAR(timers.activeInterval(), 1.0 / 120, 1e-12) << "the fade-out at the screen's rate";
    timers.advance(0.2);
    EXPECT_EQ(out.completed, 1);
}

// --- the rules on their own ---

TEST(FocusDismissPolicy, Rules) {
    using namespace FocusDismissPolicy;
    // The last argument decides between these two calls, as it does in the sessions above: an
    // interaction hold that starts already focused keeps its target, while a focus hold drops it.
    EXPECT_TRUE(keepsFocusTarget(true, true, true));
    EXPECT_FALSE(keepsFocusTarget(true, true, false));
    EXPECT_TRUE(shouldDismissOnFocus(false, true, true));
    EXPECT_FALSE(shouldDismissOnFocus(true, true, true));
    // A target window that is gone ends the hold even if the glow started focused, because the
    // focus it waits for can no longer come.
    EXPECT_TRUE(shouldDismissOnFocus(true, false, false));

    // Clicks are ignored for the first 0.35 s, so 0.2 is refused and 0.4 accepted. With a target,
    // the click must also be on its window. An unknown time (NaN) does not dismiss.
    EXPECT_FALSE(shouldDismissOnClick(false, false, 0.2));
    EXPECT_TRUE(shouldDismissOnClick(false, false, 0.4));
    EXPECT_FALSE(shouldDismissOnClick(true, false, 0.4));
    EXPECT_FALSE(shouldDismissOnClick(false, false, kNaN));

    // The key's own moment is the elapsed time minus its age and must be at least 0.35 s: 1.0 −
    // 0.5 passes, 1.0 − 0.7 = 0.3 does not. The age may be exactly 1 s but no more. Negative, NaN
    // and infinite values are refused. With a target, the agent must be frontmost as well.
    struct KeyCase {
        bool hasTarget, frontmost;
        double elapsed, age;
        bool dismiss;
    } keys[] = {
        {false, false, 1.0, 0.5, true},   {false, false, 1.0, 0.7, false},  {false, false, 0.3, 0.0, false},
        {false, false, 2.0, 1.0, true},   {false, false, 2.0, 1.01, false}, {false, false, 2.0, -0.1, false},
        {false, false, kNaN, 0.1, false}, {true, false, 2.0, 0.1, false},   {true, true, 2.0, 0.1, true},
        {false, false, 2.0, kInf, false},
    };
    for (const auto& k : keys)
        EXPECT_EQ(shouldDismissOnKey(k.hasTarget, k.frontmost, k.elapsed, k.age), k.dismiss)
            << k.hasTarget << k.frontmost << " " << k.elapsed << " " << k.age;

    // Off the window, a press must have aged 0.08 s before it counts, which leaves time for the
    // click to bring another application to the front. On the window it counts at once, and
    // without the agent in front it does not count at any age.
    EXPECT_FALSE(shouldDismissOnPointer(true, true, false, 2.0, 0.05));
    EXPECT_TRUE(shouldDismissOnPointer(true, true, false, 2.0, 0.08));
    EXPECT_TRUE(shouldDismissOnPointer(true, true, true, 2.0, 0.01));
    EXPECT_FALSE(shouldDismissOnPointer(true, false, true, 2.0, 0.5));

    // The start moves by the length of the pause: 10 + (25 − 20) = 15. A clock that ran backwards
    // (15 after 20) or an unknown pause time leaves the start where it was, so a hold is not
    // lengthened or shortened by a bad reading.
    EXPECT_EQ(resumedStartTime(10, 20, 25), 15);
    EXPECT_EQ(resumedStartTime(10, 20, 15), 10);
    EXPECT_EQ(resumedStartTime(10, kNaN, 25), 10);

    // A limit below 1 s is raised to 1 s here too: 0.9 s after the start the hold goes on, and at
    // exactly 1 s it has expired. An infinite clock value does not count as expired.
    EXPECT_FALSE(holdExpired(10.9, 10, 0.5));
    EXPECT_TRUE(holdExpired(11, 10, 0.5));
    EXPECT_FALSE(holdExpired(kInf, 10, 5));

    // A very short interval is raised: with 0.01 requested, a check is not due after 0.02 s but is
    // after 0.031 s. A NaN interval falls back to 0.12 s, so 0.11 is too early and 0.121 is due.
    // With an unknown current time no check is due.
    EXPECT_TRUE(focusCheckDue(10.031, 10, 0.01));
    EXPECT_FALSE(focusCheckDue(10.02, 10, 0.01));
    EXPECT_FALSE(focusCheckDue(10.11, 10, kNaN));
    EXPECT_TRUE(focusCheckDue(10.121, 10, kNaN));
    EXPECT_FALSE(focusCheckDue(kNaN, 10, 0.12));
}

} // namespace
} // namespace vo

/*
 * Checks the timeline that tells, for a clock time and a cancel flag, how opaque a one-shot glow
 * is, how far its approval animation has run and whether it is over. Each timeline takes a start
 * time, a duration in milliseconds and a hold switch, and is then asked for frames at rising
 * times. A flag or an expired hold starts an ending that the following frames carry on, so the
 * order of the frame calls matters. The last test covers the separate step from a screen rate to a
 * timer interval.
 */
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotFrameState.h"
#include "engine/oneshot/OneShotGlow.h"
#include "engine/render/GlowTiming.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

constexpr auto idle = CancelFlag::idle;
constexpr auto cancelled = CancelFlag::cancelled;
constexpr auto approved = CancelFlag::approved;

TEST(OneShotTimeline, PlainGlowRunsItsDurationAndFadesFastOnAnyFlag) {
    OneShotTimeline plain(10.0, 100, false); // raised to 0.3 s
    EXPECT_FLOAT_EQ(plain.shaderDuration(), 0.3f);
    EXPECT_DOUBLE_EQ(plain.loopDuration(), 0.34);
    EXPECT_FALSE(plain.frame(10.2, idle).finished);
    EXPECT_TRUE(plain.frame(10.35, idle).finished);

    OneShotTimeline cancelledGlow(0, 2000, false);
    EXPECT_EQ(cancelledGlow.frame(0.5, idle).opacity, 1);
    const auto first = cancelledGlow.frame(1.0, approved); // approval ends a plain glow like a cancel
    EXPECT_FALSE(first.finished);
    EXPECT_EQ(first.opacity, 1);
    EXPECT_EQ(first.greenlightTime, -1);
    EXPECT_FALSE(cancelledGlow.isApproved());
    // The ending began at 1.0, so this frame is 0.07 s into it and half faded; 0.15 s in, it is
    // over.
    EXPECT_NEAR(cancelledGlow.frame(1.07, idle).opacity, 0.5, 1e-9);
    EXPECT_TRUE(cancelledGlow.frame(1.15, idle).finished);
}

TEST(OneShotTimeline, HeldGlowEndsByFlagOrAfterThreeMinutes) {
    OneShotTimeline held(0, 2000, true);
    EXPECT_EQ(held.shaderDuration(), -1);
    EXPECT_EQ(held.loopDuration(), 180);
    const auto steady = held.frame(100, idle);
    EXPECT_FALSE(steady.finished);
    EXPECT_EQ(steady.opacity, 1);

    held.frame(120, cancelled);
    EXPECT_TRUE(held.isEnding());
    EXPECT_NEAR(held.frame(120.14, idle).opacity, 0.5, 1e-9); // the flag is read only when the ending starts
    EXPECT_TRUE(held.frame(120.29, idle).finished);

    OneShotTimeline timedOut(0, 2000, true);
    EXPECT_FALSE(timedOut.frame(180, idle).finished);
    EXPECT_TRUE(timedOut.isEnding());
    EXPECT_TRUE(timedOut.frame(180.29, idle).finished);
    EXPECT_TRUE(OneShotTimeline(0, 2000, true).frame(181.5, idle).finished); // hard stop
}

// Times count from the approval at 5: the morph is complete after 0.2 s at full opacity, the glow
// is half faded after 0.6 s and over between 0.85 and 0.87 s.
TEST(OneShotTimeline, ApprovalPlaysTheGreenMorph) {
    OneShotTimeline held(0, 2000, true);
    const auto start = held.frame(5, approved);
    EXPECT_TRUE(held.isApproved());
    EXPECT_EQ(start.greenlightTime, 0);
    EXPECT_EQ(start.morph, 0);
    const auto morphed = held.frame(5.2, idle);
    EXPECT_FLOAT_EQ(morphed.morph, 1);
    EXPECT_EQ(morphed.opacity, 1);
    EXPECT_NEAR(morphed.greenlightTime, 0.2, 1e-6);
    EXPECT_NEAR(held.frame(5.6, idle).opacity, 0.5, 1e-9);
    EXPECT_FALSE(held.frame(5.85, idle).finished);
    EXPECT_TRUE(held.frame(5.87, idle).finished);
}

TEST(OneShotGlow, FrameIntervalFollowsTheScreenRate) {
    // A rate of 0 is treated like 60 Hz: 1000 / 60 rounds to 17 ms, and 1000 / 144 to 7 ms.
    EXPECT_EQ(GlowTiming::frameIntervalMs(0, false), 17);
    EXPECT_EQ(GlowTiming::frameIntervalMs(60, false), 17);
    EXPECT_EQ(GlowTiming::frameIntervalMs(144, false), 7);
    EXPECT_EQ(GlowTiming::frameIntervalMs(144, true), 17);
}

} // namespace
} // namespace vo

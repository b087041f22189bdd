// The frame timer's schedule: whole-millisecond waits that keep the screen's exact rate over a second.
#include "platform/RepeatingTimer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vo;

namespace {

// Runs the pacer as the event loop would for `seconds` of a fake clock: each wait ends `lateMs` after it was
// due (timer slack), and every tick is counted. A stall of `stallMs` happens once, after the tenth tick.
int ticksIn(double interval, double seconds, double lateMs = 0, double stallMs = 0) {
    FramePacer pacer;
    double now = 100.0;
    const double end = now + seconds;
    pacer.start(now, interval);
    int ticks = 0;
    for (;;) {
        now += pacer.nextDelayMs(now) / 1000.0 + lateMs / 1000.0;
        if (now > end) break;
        ++ticks;
        if (ticks == 10) now += stallMs / 1000.0;
    }
    return ticks;
}

} // namespace

TEST(FramePacer, KeepsTheScreensRateOverASecond) {
    struct Case {
        double interval;
        double lateMs;
        int low, high;
    } cases[] = {
        {1.0 / 60, 0, 59, 60},    {1.0 / 60, 0.4, 59, 60},    // a fixed 17 ms wait gave 58
        {1.0 / 120, 0, 119, 120}, {1.0 / 120, 0.3, 119, 120}, // a fixed 8 ms wait gave 125, above the cap
        {1.0 / 75, 0, 74, 75},    {1.0 / 144, 0.2, 143, 144},
    };
    for (const auto& c : cases) {
        const int n = ticksIn(c.interval, 1.0, c.lateMs);
        EXPECT_GE(n, c.low) << "interval " << c.interval << " late " << c.lateMs;
        EXPECT_LE(n, c.high) << "interval " << c.interval << " late " << c.lateMs;
    }
}

TEST(FramePacer, WaitsAreWholeMillisecondsAroundThePeriod) {
    FramePacer pacer;
    double now = 5.0;
    pacer.start(now, 1.0 / 60);
    int shorter = 0, longer = 0;
    for (int i = 0; i < 60; ++i) {
        const int wait = pacer.nextDelayMs(now);
        ASSERT_TRUE(wait == 16 || wait == 17) << wait;
        (wait == 16 ? shorter : longer)++;
        now += wait / 1000.0;
    }
    EXPECT_GT(shorter, 0);
    EXPECT_GT(longer, 0);
}

TEST(FramePacer, AStallSkipsMissedTicksInsteadOfBursting) {
    // 300 ms lost after the tenth tick: the remaining ticks stay on the 1/60 s grid, none fired back to back.
    const int n = ticksIn(1.0 / 60, 1.0, 0, 300);
    EXPECT_GE(n, 41);
    EXPECT_LE(n, 43);
    FramePacer pacer;
    pacer.start(0, 1.0 / 60);
    const int wait = pacer.nextDelayMs(0.5); // far behind: the next due time lies ahead, never a zero wait
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 17);
}

TEST(FramePacer, UnusableIntervalsFallBackToSixtyPerSecond) {
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        FramePacer pacer;
        pacer.start(0, bad);
        EXPECT_DOUBLE_EQ(pacer.interval(), 1.0 / 60) << bad;
    }
}

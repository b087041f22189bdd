/*
 * Limits log lines per key and time window, and hands the number of suppressed lines to the next
 * line that is written.
 */
#include "engine/LogLimiter.h"

#include <gtest/gtest.h>
#include <vector>

namespace vo {

TEST(LogLimiter, AFewLinesAWindowThenACountInTheNextLineWritten) {
    LogLimiter limiter(2, 10.0);
    struct Step {
        const char* key;
        double now;
        bool allowed;
        int leftOut;
    };
    // Key a gets two lines, then loses those at 2, 3 and 9.9 s. At exactly 10 s a new window opens
    // and reports 3. Key b has its own allowance.
    const std::vector<Step> steps = {
        {"a", 0.0, true, 0},  {"a", 1.0, true, 0},  {"a", 2.0, false, 0}, {"a", 3.0, false, 0},  {"b", 3.0, true, 0},
        {"a", 9.9, false, 0}, {"a", 10.0, true, 3}, {"a", 10.5, true, 0}, {"a", 11.0, false, 0}, {"a", 25.0, true, 1},
    };
    for (const Step& step : steps) {
        int leftOut = -1;
        EXPECT_EQ(limiter.allow(step.key, step.now, leftOut), step.allowed) << step.key << " at " << step.now;
        if (step.allowed) {
            EXPECT_EQ(leftOut, step.leftOut) << step.key << " at " << step.now;
        }
    }
}

TEST(LogLimiter, KeysFromOutsideAreRememberedBoundedly) {
    LogLimiter limiter(1, 60.0);
    int leftOut = 0;
    for (int i = 0; i < 10000; ++i) EXPECT_TRUE(limiter.allow("phone " + std::to_string(i), double(i), leftOut));
    // The newest keys are still limited.
    EXPECT_FALSE(limiter.allow("phone 9999", 9999.5, leftOut));
}

} // namespace vo

/*
 * Checks that an environment value keeps its own equals signs and that the shared clock does not
 * run backwards.
 */
#include "platform/Environment.h"
#include "platform/MediaClock.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace vo {

TEST(Environment, SnapshotHoldsValuesWithEqualsSigns) {
    setenv("VO_TEST_ENV_VALUE", "a=b=c", 1);
    auto env = processEnvironment();
    EXPECT_EQ(environmentValue(env, "VO_TEST_ENV_VALUE"), "a=b=c");
    EXPECT_EQ(environmentValue(env, "VO_TEST_ENV_MISSING_KEY"), "");
    unsetenv("VO_TEST_ENV_VALUE");
}

TEST(MonotonicClock, NeverGoesBack) {
    auto& clock = MonotonicClock::shared();
    double a = clock.now();
    double b = clock.now();
    // Two readings may fall on the same instant, so equal is allowed.
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0.0);
}

} // namespace vo

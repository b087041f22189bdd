// Qt timers behind the task scheduler: one-shot, repeating and cancelled tasks on the event loop.
#include "platform/TaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace vo;

TEST(QtTaskScheduler, RunsCancelsAndRepeats) {
    QObject context;
    QtTaskScheduler scheduler(&context);
    int once = 0, cancelled = 0, repeats = 0;
    const auto a = scheduler.schedule(0.01, [&] { ++once; });
    const auto b = scheduler.schedule(0.02, [&] { ++cancelled; });
    const auto c = scheduler.scheduleRepeating(
        0.005, [&] { ++repeats; }, 2.0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    scheduler.cancel(b);
    scheduler.cancel(9999); // unknown: ignored
    EXPECT_TRUE(test::waitUntil([&] { return once == 1 && repeats >= 3; }, 2000));
    scheduler.cancel(c);
    const int seen = repeats;
    test::spinFor(50);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(repeats, seen);
    // A task may cancel itself or schedule another.
    int chained = 0;
    scheduler.schedule(0, [&] { scheduler.schedule(0.001, [&] { ++chained; }); });
    EXPECT_TRUE(test::waitUntil([&] { return chained == 1; }, 2000));
}

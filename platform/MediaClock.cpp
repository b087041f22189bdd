/*
 * Turns the kernel's monotonic seconds and nanoseconds into one double, behind a single shared
 * instance.
 */
#include "platform/MediaClock.h"

#include <ctime>

namespace vo {

double MonotonicClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

MonotonicClock& MonotonicClock::shared() {
    static MonotonicClock clock;
    return clock;
}

} // namespace vo

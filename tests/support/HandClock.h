#pragma once
#include "platform/MediaClock.h"
#include "tests/support/TestSupport.h"

#include <atomic>

namespace vo::test {

// A media clock that a test moves by hand and that counts how often it was read. A frame loop reads it once per
// tick, so `ticks(n)` waits (running the event loop) until the loop has made n more ticks.
class HandClock final : public MediaClock {
public:
    double now() const override {
        ++reads;
        return t;
    }
    bool ticks(int n) {
        const int from = reads;
        // Generous: on a busy machine a tick can come late; only a loop that stopped ticking waits this long.
        return waitUntil([&] { return reads >= from + n; }, 60000);
    }
    double t = 1000;
    mutable std::atomic<int> reads{0};
};

} // namespace vo::test

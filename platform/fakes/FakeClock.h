#pragma once
#include "platform/MediaClock.h"

namespace vo {

// A clock that only moves when a test advances it.
class FakeClock final : public MediaClock {
public:
    explicit FakeClock(double start = 1000.0) : t_(start) {}
    double now() const override { return t_; }
    void advance(double seconds) { t_ += seconds; }
    void set(double seconds) { t_ = seconds; }

private:
    double t_;
};

} // namespace vo

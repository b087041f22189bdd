#pragma once

namespace vo {

// Media time: monotonic seconds, unaffected by changes of the wall clock.
class MediaClock {
public:
    virtual ~MediaClock() = default;
    virtual double now() const = 0;
};

// CLOCK_MONOTONIC in seconds.
class MonotonicClock final : public MediaClock {
public:
    double now() const override;
    static MonotonicClock& shared();
};

} // namespace vo

#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace vo {

// A repeating timer on the main thread's event loop.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    // (Re)starts with this interval; each expiry calls `tick`. Replaces a running schedule.
    virtual void start(double intervalSeconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<RepeatingTimer> makeRepeatingTimer() = 0;
    // Precise Qt timers on the calling thread's event loop.
    static TimerFactory& system();
};

// Paces ticks at an exact period with an event loop that only waits whole milliseconds: tick n is due at
// start + n × interval, and each wait runs to the next due time, so 1/60 s alternates 16 and 17 ms waits and
// averages 60 ticks a second instead of the 58.8 a fixed 17 ms wait gives. A tick that comes late does not
// shift later ones; after a stall the missed ticks are skipped, not fired in a burst.
class FramePacer {
public:
    // A non-finite or non-positive interval counts as 1/60 s.
    void start(double now, double intervalSeconds);
    // The wait in whole milliseconds from `now` to the next due tick (at least 1 right after a tick), and
    // advances the schedule past `now`.
    int nextDelayMs(double now);
    double interval() const { return interval_; }

private:
    double start_ = 0;
    double interval_ = 1.0 / 60.0;
    std::int64_t next_ = 1;
};

} // namespace vo

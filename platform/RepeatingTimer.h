#pragma once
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

} // namespace vo

#pragma once
#include <cstdint>
#include <functional>

class QObject;

namespace vo {

// Delayed work of the store on the main thread. Every delay is measured on the monotonic clock, so a wall clock
// set back or forward never stretches or skips a pending step. Tests drive a fake implementation together with a
// fake clock.
class TaskScheduler {
public:
    using Handle = std::uint64_t;
    virtual ~TaskScheduler() = default;

    // Runs `task` once after `seconds` (tolerance: allowed lateness in seconds, a hint). Answers a handle that
    // never equals 0.
    virtual Handle schedule(double seconds, std::function<void()> task, double tolerance = 0.0) = 0;

    // Runs `task` every `seconds` until cancelled.
    virtual Handle scheduleRepeating(double seconds, std::function<void()> task, double tolerance = 0.0) = 0;

    // Cancels a pending task; an unknown or finished handle is ignored.
    virtual void cancel(Handle handle) = 0;
};

// The real scheduler: Qt timers on the thread of `context` (the main thread for the store).
class QtTaskScheduler final : public TaskScheduler {
public:
    explicit QtTaskScheduler(QObject* context);
    ~QtTaskScheduler() override;
    Handle schedule(double seconds, std::function<void()> task, double tolerance = 0.0) override;
    Handle scheduleRepeating(double seconds, std::function<void()> task, double tolerance = 0.0) override;
    void cancel(Handle handle) override;

private:
    struct Impl;
    Impl* impl_;
};

} // namespace vo

#pragma once
#include "platform/TaskScheduler.h"
#include "platform/fakes/FakeClock.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vo {

// A scheduler driven by a FakeClock: nothing runs until the test calls advance(), which moves the clock forward
// and runs every task that has come due, in due order (repeating tasks as often as they fall due).
class FakeTaskScheduler final : public TaskScheduler {
public:
    explicit FakeTaskScheduler(FakeClock& clock) : clock_(clock) {}

    Handle schedule(double seconds, std::function<void()> task, double tolerance = 0.0) override {
        return add(seconds, 0.0, std::move(task), tolerance);
    }
    Handle scheduleRepeating(double seconds, std::function<void()> task, double tolerance = 0.0) override {
        // A zero interval would fire forever within one advance; treat it as one microsecond.
        return add(seconds, std::max(seconds, 1e-6), std::move(task), tolerance);
    }
    void cancel(Handle handle) override { tasks_.erase(handle); }

    // Moves the clock by `seconds`, running the tasks that fall due on the way.
    void advance(double seconds) {
        const double end = clock_.now() + seconds;
        for (;;) {
            auto due = tasks_.end();
            for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
                if (it->second.at <= end && (due == tasks_.end() || it->second.at < due->second.at)) due = it;
            }
            if (due == tasks_.end()) break;
            clock_.set(std::max(clock_.now(), due->second.at));
            const Handle handle = due->first;
            auto task = due->second.task;
            if (due->second.every > 0)
                due->second.at += due->second.every;
            else
                tasks_.erase(due);
            task();
            (void)handle;
        }
        clock_.set(end);
    }

    std::size_t pendingCount() const { return tasks_.size(); }
    bool isPending(Handle handle) const { return tasks_.count(handle) != 0; }
    // The tolerance a pending task was scheduled with (0 when unknown).
    double toleranceOf(Handle handle) const {
        auto it = tasks_.find(handle);
        return it == tasks_.end() ? 0.0 : it->second.tolerance;
    }
    double intervalOf(Handle handle) const {
        auto it = tasks_.find(handle);
        return it == tasks_.end() ? 0.0 : it->second.every;
    }

private:
    struct Task {
        double at;
        double every;
        double tolerance;
        std::function<void()> task;
    };
    Handle add(double seconds, double every, std::function<void()> task, double tolerance) {
        const Handle handle = next_++;
        tasks_[handle] = Task{clock_.now() + std::max(0.0, seconds), every, tolerance, std::move(task)};
        return handle;
    }

    FakeClock& clock_;
    Handle next_ = 1;
    std::map<Handle, Task> tasks_;
};

} // namespace vo

#pragma once
#include "platform/TaskScheduler.h"

#include <functional>
#include <memory>
#include <set>

namespace vo {

// The delayed tasks of one owner: each runs at most once (or repeatedly) on the scheduler, and every task still
// pending is cancelled when the group goes away, so no task outlives the object whose members it touches.
// The scheduler must outlive the group.
class TaskGroup {
public:
    explicit TaskGroup(TaskScheduler& scheduler) : scheduler_(scheduler) {}
    ~TaskGroup() { cancelAll(); }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Runs `task` once after `seconds`.
    TaskScheduler::Handle after(double seconds, std::function<void()> task, double tolerance = 0.0);
    // Runs `task` every `seconds` until cancelled.
    TaskScheduler::Handle every(double seconds, std::function<void()> task, double tolerance = 0.0);
    // Cancels one task of the group; 0, unknown and finished handles are ignored.
    void cancel(TaskScheduler::Handle handle);
    void cancelAll();

    std::size_t pendingCount() const { return pending_.size(); }

private:
    TaskScheduler& scheduler_;
    std::set<TaskScheduler::Handle> pending_;
};

} // namespace vo

/*
 * Keeps the set of scheduler handles a group still owns, so cancelling one task or all of them
 * reaches only its own. One-shot tasks leave the set when they fire, repeating ones stay until
 * cancelled.
 */
#include "platform/TaskGroup.h"

namespace vo {

TaskScheduler::Handle TaskGroup::after(double seconds, std::function<void()> task, double tolerance) {
    // The handle is known only once scheduled; the task never runs before schedule() returns.
    auto slot = std::make_shared<TaskScheduler::Handle>(0);
    const auto handle = scheduler_.schedule(
        seconds,
        [this, slot, task = std::move(task)]() {
            // Erased before the task runs, so a task that cancels its own handle changes nothing
            // and one that schedules again starts from a correct count.
            pending_.erase(*slot);
            task();
        },
        tolerance);
    *slot = handle;
    pending_.insert(handle);
    return handle;
}

TaskScheduler::Handle TaskGroup::every(double seconds, std::function<void()> task, double tolerance) {
    const auto handle = scheduler_.scheduleRepeating(seconds, std::move(task), tolerance);
    pending_.insert(handle);
    return handle;
}

void TaskGroup::cancel(TaskScheduler::Handle handle) {
    if (handle == 0 || !pending_.erase(handle)) return;
    scheduler_.cancel(handle);
}

void TaskGroup::cancelAll() {
    for (auto handle : pending_) scheduler_.cancel(handle);
    pending_.clear();
}

} // namespace vo

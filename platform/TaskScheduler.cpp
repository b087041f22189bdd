/*
 * Turns delayed and repeating work into Qt timers. Each scheduling call creates one timer as a
 * child of the context object and files it under a fresh handle, which cancel() uses to find it
 * again. A one-shot entry leaves the map when it fires, a repeating one when it is cancelled or
 * the scheduler is destroyed.
 */
#include "platform/TaskScheduler.h"

#include <QObject>
#include <QTimer>
#include <QPointer>
#include <cmath>
#include <map>

namespace vo {

struct QtTaskScheduler::Impl {
    QObject* context = nullptr;
    // Counting from 1 keeps 0 free to mean "no task".
    Handle next = 1;
    // The pointers turn null by themselves if the context is destroyed first and takes its child
    // timers along, so neither the destructor nor cancel() touches a dead timer.
    std::map<Handle, QPointer<QTimer>> timers;
};

QtTaskScheduler::QtTaskScheduler(QObject* context) : impl_(new Impl) { impl_->context = context; }

QtTaskScheduler::~QtTaskScheduler() {
    for (auto& [handle, timer] : impl_->timers) {
        if (timer) delete timer.data();
    }
    delete impl_;
}

namespace {
int toMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // Rounded up so that a task never fires early: 0.0004 s becomes 1 ms, not 0. Waits beyond the
    // range of int are capped at its maximum.
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2147483647.0 ? 2147483647 : static_cast<int>(ms);
}
} // namespace

TaskScheduler::Handle QtTaskScheduler::schedule(double seconds, std::function<void()> task, double tolerance) {
    const Handle handle = impl_->next++;
    auto* timer = new QTimer(impl_->context);
    timer->setSingleShot(true);
    // Short waits are precise; a tolerance of a second or more lets Qt coalesce the wake-up.
    timer->setTimerType(tolerance >= 1.0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    Impl* impl = impl_;
    QObject::connect(timer, &QTimer::timeout, timer, [impl, handle, timer, task = std::move(task)]() {
        // The entry goes first, so cancel() called from inside the task finds nothing. The timer
        // is still emitting its signal here, hence deleteLater() rather than delete.
        impl->timers.erase(handle);
        timer->deleteLater();
        task();
    });
    impl_->timers[handle] = timer;
    timer->start(toMilliseconds(seconds));
    return handle;
}

TaskScheduler::Handle QtTaskScheduler::scheduleRepeating(double seconds, std::function<void()> task, double tolerance) {
    const Handle handle = impl_->next++;
    auto* timer = new QTimer(impl_->context);
    timer->setSingleShot(false);
    timer->setTimerType(tolerance >= 1.0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(task));
    impl_->timers[handle] = timer;
    timer->start(toMilliseconds(seconds));
    return handle;
}

void QtTaskScheduler::cancel(Handle handle) {
    auto it = impl_->timers.find(handle);
    if (it == impl_->timers.end()) return;
    if (it->second) {
        it->second->stop();
        // A repeating task may cancel itself from its own timeout, so the timer is stopped now and
        // deleted later from the event loop.
        it->second->deleteLater();
    }
    impl_->timers.erase(it);
}

} // namespace vo

/*
 * Appends each tap to a list guarded by a mutex, so one thread may perform taps while another
 * reads or clears them.
 */
#pragma once
#include "platform/HapticPerformer.h"
#include "platform/MediaClock.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <vector>

namespace vo {

// Records every requested tap: pattern, performance time, whether it came on the main thread, and when.
class FakeHapticPerformer final : public HapticPerformer {
public:
    struct Tap {
        HapticPattern pattern;
        HapticPerformanceTime time;
        bool onMainThread;
        double at; // monotonic seconds
    };

    // Only answers `hasDevice`; `perform` records taps even when this is false.
    bool device = true;

    bool hasDevice() const override { return device; }

    void perform(HapticPattern pattern, HapticPerformanceTime time) override {
        // Without an application object no thread counts as the main one, and the tap is recorded
        // with false.
        const bool main =
            QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
        std::lock_guard lock(mutex_);
        taps_.push_back({pattern, time, main, MonotonicClock::shared().now()});
    }

    std::vector<Tap> taps() const {
        std::lock_guard lock(mutex_);
        // The copy is made under the lock, so the caller's list stays unchanged as more taps
        // arrive.
        return taps_;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        taps_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Tap> taps_;
};

} // namespace vo

#pragma once
#include "platform/RepeatingTimer.h"
#include "platform/fakes/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vo {

// Timers that fire only when a test advances time through `advance`, in time order, moving the fake clock to
// each expiry first.
class FakeTimerFactory final : public TimerFactory {
public:
    explicit FakeTimerFactory(FakeClock& clock) : clock_(clock), state_(std::make_shared<State>()) {}

    std::unique_ptr<RepeatingTimer> makeRepeatingTimer() override { return std::make_unique<Timer>(state_, clock_); }

    // Moves the clock forward by `seconds`, firing every due tick on the way.
    void advance(double seconds) {
        const double end = clock_.now() + seconds;
        for (int guard = 0; guard < 1000000; ++guard) {
            Entry* next = nullptr;
            for (auto* e : state_->entries)
                if (e->active && e->due <= end + 1e-12 && (!next || e->due < next->due)) next = e;
            if (!next) break;
            clock_.set(std::max(clock_.now(), next->due));
            next->due += next->interval;
            auto tick = next->tick; // may stop or destroy the timer
            tick();
        }
        clock_.set(std::max(clock_.now(), end));
    }

    int activeCount() const {
        return int(std::count_if(state_->entries.begin(), state_->entries.end(), [](Entry* e) { return e->active; }));
    }
    // The interval of the only running timer (0 when none runs).
    double activeInterval() const {
        for (auto* e : state_->entries)
            if (e->active) return e->interval;
        return 0;
    }

private:
    struct Entry {
        bool active = false;
        double interval = 0, due = 0;
        std::function<void()> tick;
    };
    struct State {
        std::vector<Entry*> entries;
    };
    class Timer final : public RepeatingTimer {
    public:
        Timer(std::shared_ptr<State> state, FakeClock& clock) : state_(std::move(state)), clock_(clock) {
            state_->entries.push_back(&entry_);
        }
        ~Timer() override { std::erase(state_->entries, &entry_); }
        void start(double interval, std::function<void()> tick) override {
            entry_.active = true;
            entry_.interval = (std::isfinite(interval) && interval > 0) ? interval : 1.0 / 60;
            entry_.due = clock_.now() + entry_.interval;
            entry_.tick = std::move(tick);
        }
        void stop() override {
            entry_.active = false;
            entry_.tick = nullptr;
        }
        bool isActive() const override { return entry_.active; }

    private:
        std::shared_ptr<State> state_;
        FakeClock& clock_;
        Entry entry_;
    };

    FakeClock& clock_;
    std::shared_ptr<State> state_;
};

} // namespace vo

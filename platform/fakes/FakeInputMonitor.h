/*
 * Keeps the time of the last input of each kind, read from the clock it is given, and a table of
 * observers by token. A click or scroll records its input before it calls the observers, so a
 * callback that asks for the seconds since that kind gets 0 while the clock stands still. A bare
 * `press` calls nobody.
 */
#pragma once
#include "platform/InputMonitor.h"
#include "platform/MediaClock.h"

#include <limits>
#include <map>

namespace vo {

// Input a test makes up: `press` records an input at the clock's time; `click`/`scroll` also tell observers.
class FakeInputMonitor final : public InputMonitor {
public:
    explicit FakeInputMonitor(const MediaClock& clock) : clock_(clock) {}

    QPointF pointer{0, 0};

    double secondsSinceLast(InputKind kind) override {
        auto it = last_.find(kind);
        // A press with `ago` 2 at clock time 1000 is stored as 998, so at 1003 this gives 5.
        return it == last_.end() ? std::numeric_limits<double>::infinity() : clock_.now() - it->second;
    }
    QPointF pointerLocation() override { return pointer; }
    int addPointerObserver(std::function<void(const PointerInputEvent&)> callback) override {
        observers_[++next_] = std::move(callback);
        return next_;
    }
    void removePointerObserver(int token) override { observers_.erase(token); }
    size_t observerCount() const { return observers_.size(); }

    // An input of this kind that happened `ago` seconds before now.
    void press(InputKind kind, double ago = 0) { last_[kind] = clock_.now() - ago; }
    void click(int momentumPhase = 0) { deliver(InputKind::mouseDown, momentumPhase); }
    void scroll(int momentumPhase = 0) { deliver(InputKind::scroll, momentumPhase); }

private:
    void deliver(InputKind kind, int momentumPhase) {
        press(kind);
        PointerInputEvent e{kind == InputKind::scroll, momentumPhase};
        // A callback may add or remove observers, which could invalidate an iterator into the live
        // map. The lookup below skips those removed earlier in the same round; those added wait
        // for the next input.
        auto copy = observers_;
        for (auto& [token, cb] : copy)
            if (observers_.count(token)) cb(e);
    }
    const MediaClock& clock_;
    std::map<InputKind, double> last_;
    std::map<int, std::function<void(const PointerInputEvent&)>> observers_;
    int next_ = 0;
};

} // namespace vo

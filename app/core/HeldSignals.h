#pragma once
#include "app/core/Model.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace vo {

// The signals that arrived while the machine slept or the screen was locked, in arrival order, to be played one
// after another once the user can see them. What the user must still see is kept: the latest signal of each
// agent, and an approval or an error is never displaced by a later "done". So a newcomer replaces only its own
// agent's earlier "done" and its agent's earlier signal of the same event. Past `limit` the oldest "done" goes
// first, and only when none is left the oldest signal.
//
// `Signal` has an `agentKey` (the resolved key, compared as is) and an `event`.
template <typename Signal> class HeldSignals {
public:
    static constexpr std::size_t kDefaultLimit = 16;
    explicit HeldSignals(std::size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

    void admit(Signal signal) {
        std::erase_if(queue_, [&](const Signal& held) {
            return held.agentKey == signal.agentKey &&
                   (held.event == VeskEventKind::done || held.event == signal.event);
        });
        queue_.push_back(std::move(signal));
        while (queue_.size() > limit_) {
            auto oldestDone = std::find_if(queue_.begin(), queue_.end(),
                                           [](const Signal& held) { return held.event == VeskEventKind::done; });
            queue_.erase(oldestDone != queue_.end() ? oldestDone : queue_.begin());
        }
    }
    // Drops every held signal for which `matches` is true.
    template <typename Predicate> void dropIf(Predicate matches) { std::erase_if(queue_, matches); }
    void clear() { queue_.clear(); }
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    const Signal& front() const { return queue_.front(); }
    const Signal& back() const { return queue_.back(); }
    Signal takeFront() {
        Signal first = std::move(queue_.front());
        queue_.pop_front();
        return first;
    }
    auto begin() const { return queue_.begin(); }
    auto end() const { return queue_.end(); }

private:
    std::size_t limit_;
    std::deque<Signal> queue_;
};

} // namespace vo

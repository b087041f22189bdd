#pragma once
#include <functional>
#include <map>
#include <memory>

namespace vo {

// Tells when the screen configuration changed: a screen added or removed, moved, resized or rescaled.
class ScreenEvents {
public:
    virtual ~ScreenEvents() = default;
    virtual int addObserver(std::function<void()> callback) = 0;
    virtual void removeObserver(int token) = 0;
    // Qt's screens of the running GUI application.
    static ScreenEvents& system();
};

// Observers kept in a map, told through `notify` (a copy, so an observer may remove itself or others).
class ScreenEventsBase : public ScreenEvents {
public:
    int addObserver(std::function<void()> callback) override {
        observers_[++next_] = std::move(callback);
        return next_;
    }
    void removeObserver(int token) override { observers_.erase(token); }
    size_t observerCount() const { return observers_.size(); }
    void notify() {
        auto copy = observers_;
        for (auto& [token, cb] : copy)
            if (observers_.count(token)) cb();
    }

private:
    std::map<int, std::function<void()>> observers_;
    int next_ = 0;
};

} // namespace vo

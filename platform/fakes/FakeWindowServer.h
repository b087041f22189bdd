#pragma once
#include "platform/WindowServer.h"

#include <map>

namespace vo {

// A window server whose windows a test sets up directly. The list is kept front to back; `window(id)` and
// `windowExists` answer from the same list (every window, also those not on screen).
class FakeWindowServer final : public WindowServer {
public:
    bool available = true;
    std::vector<WindowCandidate> windows; // front to back
    std::optional<double> screenHeight = 800.0;
    std::optional<int32_t> frontmost;
    int listQueries = 0;   // how often the whole list was read
    int windowQueries = 0; // how often one window was read

    bool isAvailable() override { return available; }

    std::vector<WindowCandidate> windowCandidates(bool includeOffscreen) override {
        ++listQueries;
        if (!available) return {};
        std::vector<WindowCandidate> out;
        for (const auto& w : windows)
            if (includeOffscreen || w.isOnScreen) out.push_back(w);
        return out;
    }

    std::optional<WindowRecord> window(uint32_t windowID) override {
        ++windowQueries;
        if (!available) return std::nullopt;
        for (const auto& w : windows) {
            if (w.windowID != windowID) continue;
            WindowRecord r;
            r.windowID = w.windowID;
            r.pid = w.pid;
            r.rootBounds = w.rootBounds;
            r.alpha = w.alpha;
            r.isOnScreen = w.isOnScreen;
            r.layer = w.layer;
            return r;
        }
        return std::nullopt;
    }

    bool windowExists(uint32_t windowID) override {
        if (!available || windowID == 0) return false;
        for (const auto& w : windows)
            if (w.windowID == windowID) return true;
        return false;
    }

    std::optional<double> mainScreenHeight() override { return available ? screenHeight : std::nullopt; }
    std::optional<int32_t> frontmostPID() override { return available ? frontmost : std::nullopt; }

    int addActivationObserver(std::function<void()> callback) override {
        observers_[++nextToken_] = std::move(callback);
        return nextToken_;
    }
    void removeActivationObserver(int token) override { observers_.erase(token); }
    size_t observerCount() const { return observers_.size(); }

    // Makes `pid` frontmost and tells the observers, as the desktop does when an application is activated.
    void activate(std::optional<int32_t> pid) {
        frontmost = pid;
        auto copy = observers_;
        for (auto& [token, cb] : copy)
            if (observers_.count(token)) cb();
    }

    // Moves the window with this number to the front of the list.
    void raise(uint32_t windowID) {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i].windowID == windowID) {
                auto w = windows[i];
                windows.erase(windows.begin() + static_cast<long>(i));
                windows.insert(windows.begin(), w);
                return;
            }
        }
    }

    WindowCandidate* find(uint32_t windowID) {
        for (auto& w : windows)
            if (w.windowID == windowID) return &w;
        return nullptr;
    }

    void remove(uint32_t windowID) {
        std::erase_if(windows, [&](const WindowCandidate& w) { return w.windowID == windowID; });
    }

    // A visible, normal, opaque application window.
    static WindowCandidate normal(uint32_t id, int32_t pid, QRectF bounds) {
        WindowCandidate w;
        w.pid = pid;
        w.layer = 0;
        w.rootBounds = bounds;
        w.alpha = 1.0;
        w.windowID = id;
        w.isOnScreen = true;
        return w;
    }

private:
    std::map<int, std::function<void()>> observers_;
    int nextToken_ = 0;
};

} // namespace vo

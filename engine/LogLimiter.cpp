/*
 * Decides whether a repeated log line may be written, keeping one window per key in a map that
 * holds at most kMaxKeys entries.
 */
#include "engine/LogLimiter.h"

#include <algorithm>

namespace vo {

bool LogLimiter::allow(const std::string& key, double now, int& leftOut) {
    leftOut = 0;
    auto it = windows_.find(key);
    if (it == windows_.end()) {
        if (windows_.size() >= kMaxKeys) {
            // Keys come from outside (a phone's name): forget the window that started first.
            auto oldest = std::min_element(windows_.begin(), windows_.end(), [](const auto& a, const auto& b) {
                return a.second.start < b.second.start;
            });
            windows_.erase(oldest);
        }
        it = windows_.emplace(key, Window{now, 0, 0}).first;
    }
    Window& w = it->second;
    // A new window resets only the written count: leftOut carries over, so its first line reports
    // what the last window dropped.
    if (!(now - w.start < window_)) {
        w.start = now;
        w.written = 0;
    }
    if (w.written >= burst_) {
        ++w.leftOut;
        return false;
    }
    ++w.written;
    leftOut = w.leftOut;
    w.leftOut = 0;
    return true;
}

} // namespace vo

#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace vo {

// Keeps repeated diagnostic lines from flooding standard error: per key, at most `burst` lines in a window of
// `windowSeconds`; the lines left out are counted, and the next line written says how many. Main thread only.
class LogLimiter {
public:
    LogLimiter(int burst, double windowSeconds) : burst_(burst), window_(windowSeconds) {}

    // Whether a line of `key` may be written at `now` (monotonic seconds). When it may, `leftOut` is the number
    // of lines of that key left out since the last one written.
    bool allow(const std::string& key, double now, int& leftOut);

    // Keys remembered at most; beyond this the oldest windows are forgotten.
    static constexpr std::size_t kMaxKeys = 64;

private:
    struct Window {
        double start = 0;
        int written = 0;
        int leftOut = 0;
    };
    int burst_;
    double window_;
    std::map<std::string, Window> windows_;
};

} // namespace vo

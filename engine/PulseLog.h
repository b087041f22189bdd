#pragma once
#include "platform/Environment.h"

#include <string_view>

namespace vo {

// The engine's diagnostic lines on standard error: "vivad-ozuv: " + message + "\n", each line in one write.
// Debug lines are written only in verbose mode. No time stamp, level mark, buffering or lock.
class PulseLog {
public:
    PulseLog() = delete;

    // Writes the line, always.
    static void log(std::string_view message);
    // Writes the line only when isVerbose() is true. Callers that build costly messages check isVerbose() first.
    static void debug(std::string_view message);
    // The writer behind both.
    static void write(std::string_view message);

    // The verbose flag. Its first read fixes its initial value from the process environment (see
    // verboseFromEnvironment), once and thread-safely; later changes of the environment are not seen.
    static bool isVerbose();
    // Replaces the flag's value (from any thread).
    static void setVerbose(bool verbose);

    // The rule for the initial value: true exactly when VIVAD_OZUV_VERBOSE is "1" (no trimming, no other value).
    static bool verboseFromEnvironment(const Environment& environment);
};

} // namespace vo

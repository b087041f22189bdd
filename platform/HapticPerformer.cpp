/*
 * Turns each haptic request into a debug log line and plays nothing.
 */
#include "platform/HapticPerformer.h"

#include <string>
#include <utility>

namespace vo {

LinuxHapticPerformer::LinuxHapticPerformer(DebugLog debugLog) : debugLog_(std::move(debugLog)) {}

void LinuxHapticPerformer::perform(HapticPattern pattern, HapticPerformanceTime time) {
    // The log is empty by default, and calling an empty std::function throws.
    if (!debugLog_) return;
    debugLog_("haptics: no haptic device on Linux; pattern " + std::to_string(static_cast<int>(pattern)) + " at time " +
              std::to_string(static_cast<int>(time)) + " not played");
}

} // namespace vo

/*
 * Shows that the Linux performer has no device and turns a request into one log line, or into
 * nothing without a sink.
 */
#include "platform/HapticPerformer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vo {

TEST(LinuxHapticPerformer, ReportsNoDeviceAndOnlyLogsRequests) {
    std::vector<std::string> lines;
    LinuxHapticPerformer performer([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(performer.hasDevice());
    performer.perform(HapticPattern::levelChange, HapticPerformanceTime::now);
    ASSERT_EQ(lines.size(), 1u);
    // The log names levelChange by its number, 2.
    EXPECT_NE(lines[0].find("pattern 2"), std::string::npos) << lines[0];

    LinuxHapticPerformer silent;
    silent.perform(HapticPattern::generic, HapticPerformanceTime::now); // no log sink: nothing at all
}

} // namespace vo

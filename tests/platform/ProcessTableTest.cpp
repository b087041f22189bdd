/*
 * Checks the parsing of stat lines on fixed strings, then the live table against what the system
 * says about the test process.
 */
#include "platform/ProcessTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vo {
namespace {

// A process name may itself contain parentheses: in "(a) b) S 9 1" the fields start after the
// second closing one, giving 9.
TEST(LinuxProcessTable, ParentFieldComesAfterTheLastParenthesis) {
    struct Case {
        const char* line;
        std::optional<int32_t> parent;
    } cases[] = {
        {"1234 (bash) S 1200 1234 1234 0", 1200},
        {"1234 (my (odd) name) R 77 1 1", 77},
        {"1234 (a) b) S 9 1", 9},
        {"1234 (x) S", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LinuxProcessTable::parentFromStat(c.line), c.parent) << c.line;
}

TEST(LinuxProcessTable, ReadsThisProcess) {
    auto& table = LinuxProcessTable::shared();
    EXPECT_EQ(table.ownPID(), getpid());
    // A parent ID below 2 is reported as no parent.
    EXPECT_EQ(table.parentPID(getpid()), getppid() >= 2 ? std::optional<int32_t>(getppid()) : std::nullopt);
    EXPECT_FALSE(table.parentPID(1));
    EXPECT_FALSE(table.parentPID(0));
    auto all = table.allPIDs();
    EXPECT_NE(std::find(all.begin(), all.end(), getpid()), all.end());
    EXPECT_FALSE(table.names(getpid()).executable.empty());
}

} // namespace
} // namespace vo

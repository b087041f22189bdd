/*
 * Checks the log lines written to standard error and the flag that can end a glow early. Both have
 * process-wide state: the verbose switch is static, and CancelFlag::shared() hands out one object.
 * The tests therefore put that state back, the log through its fixture and the shared flag through
 * reset().
 */
#include "engine/CancelFlag.h"
#include "engine/PulseLog.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace vo {
namespace {

using test::captureStderr;

// Saves the verbose switch before each test and restores it afterwards, so a test may set it
// freely without changing the output of later ones.
class PulseLogTest : public ::testing::Test {
protected:
    void SetUp() override { wasVerbose_ = PulseLog::isVerbose(); }
    void TearDown() override { PulseLog::setVerbose(wasVerbose_); }

private:
    bool wasVerbose_ = false;
};

// The value is compared as it stands, without trimming or reading it as a number, so " 1" and "01"
// do not count.
TEST_F(PulseLogTest, VerboseOnlyForTheExactValueOne) {
    struct Case {
        std::optional<std::string> value;
        bool verbose;
    } const cases[] = {
        {std::nullopt, false}, {"1", true},  {"true", false}, {" 1", false},
        {"1 ", false},         {"0", false}, {"", false},     {"01", false},
    };
    for (const auto& c : cases) {
        // Another variable holding "1" shows that only the named one is consulted.
        Environment env{{"OTHER", "1"}};
        if (c.value) env["VIVAD_OZUV_VERBOSE"] = *c.value;
        EXPECT_EQ(PulseLog::verboseFromEnvironment(env), c.verbose) << (c.value ? *c.value : "(unset)");
    }
}

TEST_F(PulseLogTest, DebugLinesOnlyWhenVerboseAndLogLinesAlways) {
    PulseLog::setVerbose(false);
    EXPECT_EQ(captureStderr([] {
                  PulseLog::debug("glow: hidden");
                  PulseLog::log("glow: shown");
              }),
              "vivad-ozuv: glow: shown\n");
    PulseLog::setVerbose(true);
    EXPECT_EQ(captureStderr([] {
                  PulseLog::debug("overlay[0] bezel");
                  PulseLog::log("aura: done");
              }),
              "vivad-ozuv: overlay[0] bezel\nvivad-ozuv: aura: done\n");
}

TEST_F(PulseLogTest, MessagesAreWrittenAsTheyAre) {
    // The prefix is added once for each message and not for each line, so the second line has
    // none.
    EXPECT_EQ(captureStderr([] { PulseLog::write("two\nlines"); }), "vivad-ozuv: two\nlines\n");
    EXPECT_EQ(captureStderr([] { PulseLog::write(""); }), "vivad-ozuv: \n");
    EXPECT_EQ(captureStderr([] { PulseLog::write("farbe \u00fc"); }), "vivad-ozuv: farbe \u00fc\n");
}

TEST(CancelFlag, StatesAndReset) {
    CancelFlag flag;
    EXPECT_FALSE(flag.isRaised());
    EXPECT_FALSE(flag.isApproved());
    flag.cancel();
    EXPECT_TRUE(flag.isRaised());
    EXPECT_FALSE(flag.isApproved());
    // Approving also counts as raised, so code that only asks isRaised() stops in both cases.
    flag.approve();
    EXPECT_TRUE(flag.isRaised());
    EXPECT_TRUE(flag.isApproved());
    // Without a reset, the next glow would end at once.
    flag.reset();
    EXPECT_FALSE(flag.isRaised());
    EXPECT_EQ(flag.value(), CancelFlag::idle);
}

TEST(CancelFlag, SharedFlagIsOneObjectAndSeesStoresFromOtherThreads) {
    CancelFlag& shared = CancelFlag::shared();
    EXPECT_EQ(&shared, &CancelFlag::shared());
    // Earlier code in the process may have left the shared flag raised, so the test starts from a
    // known state.
    shared.reset();
    std::thread writer([] { CancelFlag::shared().approve(); });
    // join() makes sure the store has happened before the flag is read.
    writer.join();
    EXPECT_TRUE(shared.isApproved());
    // A flag left approved would be seen by later users of the shared object.
    shared.reset();
    EXPECT_FALSE(CancelFlag::shared().isRaised());
}

} // namespace
} // namespace vo

/*
 * Checks the path from an event word to taps on the trackpad: the word gives a cue, an environment
 * variable can override whether haptics are on, and the cue plays as one or more patterns on the
 * main thread. The performer is shared static state, so the play tests install a recording fake
 * and remove it afterwards. Delayed and cross-thread taps need the event loop to run, so the tests
 * spin it before they look for them.
 */
#include "engine/TrackpadHaptics.h"

#include "platform/fakes/FakeHapticPerformer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace vo {
namespace {

// Matching is on the whole trimmed, case-folded word, so "errors" gives no cue. "waiting" and
// "input" are synonyms of approval.
TEST(HapticCue, FromEventWord) {
    struct Case {
        const char* word;
        HapticCue cue;
    } const cases[] = {
        {"Approval", HapticCue::approval},
        {" error ", HapticCue::error},
        {"greenlight", HapticCue::greenlight},
        {"waiting", HapticCue::approval},
        {"INPUT\n", HapticCue::approval},
        {"done", HapticCue::none},
        {"", HapticCue::none},
        {"claude", HapticCue::none},
        {"errors", HapticCue::none},
    };
    for (const auto& c : cases) EXPECT_EQ(hapticCueFromEvent(c.word), c.cue) << c.word;
}

// Each value is tried with both defaults. Equal results mean the word decided; differing results
// mean the default passed through, as for an unset, blank or unknown value.
TEST(TrackpadHaptics, EnvironmentSwitchWordsAreExact) {
    struct Case {
        std::optional<std::string> value;
        bool whenDefaultOff, whenDefaultOn;
    } const cases[] = {
        {std::nullopt, false, true}, {"", false, true},           {"  \n", false, true},   {"no", false, false},
        {" OFF ", false, false},     {"0", false, false},         {"False", false, false}, {"disabled", false, false},
        {"yes", true, true},         {"Enabled", true, true},     {"1", true, true},       {"\ttrue", true, true},
        {"on", true, true},          {"2", false, true},          {"maybe", false, true},  {"o n", false, true},
        {"nope", false, true},       {"yes please", false, true},
    };
    for (const auto& c : cases) {
        // An unrelated variable is present, so the unset case still has a non-empty environment.
        Environment env{{"VIVAD_OZUV_VERBOSE", "1"}};
        if (c.value) env["VIVAD_OZUV_HAPTICS"] = *c.value;
        SCOPED_TRACE(c.value ? "'" + *c.value + "'" : "(unset)");
        EXPECT_EQ(TrackpadHaptics::hapticsOverride(false, env), c.whenDefaultOff);
        EXPECT_EQ(TrackpadHaptics::hapticsOverride(true, env), c.whenDefaultOn);
    }
}

class TrackpadHapticsPlay : public ::testing::Test {
protected:
    // The performer is held by pointer to this fixture's fake, so TearDown has to detach it before
    // the fake is destroyed.
    void SetUp() override { TrackpadHaptics::setPerformer(&fake); }
    void TearDown() override {
        test::spinFor(250); // let any delayed tap land on this fake, not on the next test's
        TrackpadHaptics::setPerformer(nullptr);
    }
    FakeHapticPerformer fake;
};

// Approval is left out because its second tap comes later and has its own test.
TEST_F(TrackpadHapticsPlay, EachCuePlaysItsPatternNow) {
    struct Case {
        HapticCue cue;
        std::vector<HapticPattern> patterns;
    } const cases[] = {
        {HapticCue::error, {HapticPattern::levelChange}},
        {HapticCue::greenlight, {HapticPattern::alignment}},
        {HapticCue::none, {}},
    };
    for (const auto& c : cases) {
        fake.clear();
        TrackpadHaptics::play(c.cue, true);
        test::spinFor(20);
        const auto taps = fake.taps();
        // Stops on a count mismatch, so the loop below cannot index past the expected patterns.
        ASSERT_EQ(taps.size(), c.patterns.size());
        for (std::size_t i = 0; i < taps.size(); ++i) {
            EXPECT_EQ(taps[i].pattern, c.patterns[i]);
            EXPECT_EQ(taps[i].time, HapticPerformanceTime::now);
            EXPECT_TRUE(taps[i].onMainThread);
        }
    }
}

// The first count is taken before the event loop runs, which proves that tap was made inside the
// call. The second needs the loop.
TEST_F(TrackpadHapticsPlay, ApprovalTapsTwiceWithThePauseBetween) {
    TrackpadHaptics::play(HapticCue::approval, true);
    ASSERT_EQ(fake.taps().size(), 1u); // the first tap happens at once on the main thread
    ASSERT_TRUE(test::waitUntil([&] { return fake.taps().size() == 2; }, 2000));
    const auto taps = fake.taps();
    EXPECT_EQ(taps[0].pattern, HapticPattern::generic);
    EXPECT_EQ(taps[1].pattern, HapticPattern::generic);
    EXPECT_EQ(taps[1].time, HapticPerformanceTime::now);
    // The measured gap may fall short of the set delay by at most 0.01, to allow for timer
    // imprecision.
    EXPECT_GE(taps[1].at - taps[0].at, TrackpadHaptics::approvalRepeatDelay - 0.01);
    EXPECT_TRUE(taps[1].onMainThread);
}

TEST_F(TrackpadHapticsPlay, DisabledPlaysNothing) {
    for (auto cue : {HapticCue::none, HapticCue::approval, HapticCue::error, HapticCue::greenlight})
        TrackpadHaptics::play(cue, false);
    // Leaves time for a late tap to show up before none is claimed.
    test::spinFor(200);
    EXPECT_TRUE(fake.taps().empty());
}

// After the join the main thread has not yet run its event loop, so a posted tap is still pending
// and the fake is empty.
TEST_F(TrackpadHapticsPlay, FromAnotherThreadTheTapHappensOnTheMainThread) {
    std::thread caller([] { TrackpadHaptics::play(HapticCue::error, true); });
    caller.join();
    EXPECT_TRUE(fake.taps().empty()); // posted, not performed on the caller's thread
    ASSERT_TRUE(test::waitUntil([&] { return fake.taps().size() == 1; }, 2000));
    EXPECT_TRUE(fake.taps()[0].onMainThread);
    EXPECT_EQ(fake.taps()[0].pattern, HapticPattern::levelChange);
}

// perform takes no enabled flag. Both approval taps, the delayed one included, must reach the main
// thread.
TEST_F(TrackpadHapticsPlay, PerformOffTheMainThreadIsSentThere) {
    std::thread caller([] { TrackpadHaptics::perform(HapticCue::approval); });
    caller.join();
    EXPECT_TRUE(fake.taps().empty());
    ASSERT_TRUE(test::waitUntil([&] { return fake.taps().size() == 2; }, 2000));
    for (const auto& t : fake.taps()) EXPECT_TRUE(t.onMainThread);
}

// With no performer installed, the current one is the system performer itself, compared by
// address.
TEST(TrackpadHapticsSystem, LinuxPerformerHasNoDevice) {
    EXPECT_FALSE(TrackpadHaptics::systemPerformer().hasDevice());
    EXPECT_EQ(&TrackpadHaptics::performer(), &TrackpadHaptics::systemPerformer());
}

} // namespace
} // namespace vo

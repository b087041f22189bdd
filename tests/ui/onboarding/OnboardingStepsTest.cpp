/*
 * Checks the rules of the onboarding walk without an overlay or a store. A saved step number goes
 * in, and the header texts, the visible buttons or a description of the next move come out, so the
 * caller is the one to save and route. Numbers outside 0 to 3 are accepted and treated as the
 * nearest step. The choice of the first tool tile, the welcome glow and the cadence texts are
 * tested as separate decisions.
 */
#include "app/ui/onboarding/OnboardingSteps.h"

#include <gtest/gtest.h>

#include <set>

namespace vo::onboarding {
namespace {

// A saved -1 behaves like 0 and a saved 7 like 3 in every column, so an odd number in the
// preferences still gives a usable page. Back is missing on the first step, skip on the last, and
// the hero shows only on the first.
TEST(OnboardingSteps, StoredStepDecidesHeaderContentAndNavigation) {
    struct Case {
        int stored;
        int clamped;
        OnboardingStep::Kind content;
        const char* counter;
        const char* title;
        bool back, skip, hero;
        const char* main;
    };
    const Case cases[] = {
        {-1, 0, OnboardingStep::Welcome, "STEP 1 OF 4", "A quiet signal for deep work.", false, true, true,
         "Get Started"},
        {0, 0, OnboardingStep::Welcome, "STEP 1 OF 4", "A quiet signal for deep work.", false, true, true,
         "Get Started"},
        {1, 1, OnboardingStep::Surfaces, "STEP 2 OF 4", "Choose where the light appears.", true, true, false,
         "Continue"},
        {2, 2, OnboardingStep::Agents, "STEP 3 OF 4", "Connect your coding agents.", true, true, false, "Continue"},
        {3, 3, OnboardingStep::Cadence, "STEP 4 OF 4", "Choose your cadence.", true, false, false, "Open Studio"},
        {7, 3, OnboardingStep::Cadence, "STEP 4 OF 4", "Choose your cadence.", true, false, false, "Open Studio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(clampedStep(c.stored), c.clamped);
        EXPECT_EQ(contentFor(c.stored), c.content);
        EXPECT_EQ(stepCounter(c.stored), c.counter);
        EXPECT_EQ(stepTitle(c.stored), c.title);
        const Navigation nav = navigationFor(c.stored);
        EXPECT_EQ(nav.showsBack, c.back);
        EXPECT_EQ(nav.showsSkip, c.skip);
        EXPECT_EQ(nav.showsHero, c.hero);
        EXPECT_EQ(nav.mainTitle, c.main);
    }
    // The subtitle and the dot labels are separate functions, so they get their own checks: the
    // subtitle clamps too, and the label for index 0 says "Step 1".
    EXPECT_EQ(stepSubtitle(-3), stepSubtitle(0));
    EXPECT_EQ(stepSubtitle(9), "Pick how often Vivad Ozuv speaks, and whether it starts quietly when you log in.");
    EXPECT_EQ(stepDotLabel(0), "Step 1: A quiet signal for deep work.");
    EXPECT_EQ(stepDotLabel(3), "Step 4: Choose your cadence.");
}

// The number is clamped before the move is worked out: back from 7 counts as back from 3 and gives
// 2. The second argument of advanceFrom() is the number of connected tools, and it matters only at
// the end: from step 2 with three tools there is still no route, while from step 3 it chooses
// between Agents and Surfaces.
TEST(OnboardingSteps, WhereEachButtonLeads) {
    struct Case {
        const char* what;
        Move move;
        int next;
        bool finishes, cadenceConfigured;
        // Empty while the walk goes on. A move that finishes carries a room and sets the next step
        // back to 0.
        std::optional<StudioRoom> route;
    };
    const Case cases[] = {
        {"back from the surfaces", backFrom(1), 0, false, false, std::nullopt},
        {"back from beyond the last step", backFrom(7), 2, false, false, std::nullopt},
        {"continue from the welcome", advanceFrom(0, 0), 1, false, false, std::nullopt},
        {"get started from below the welcome", advanceFrom(-1, 0), 1, false, false, std::nullopt},
        {"continue from the agents", advanceFrom(2, 3), 3, false, false, std::nullopt},
        {"open studio with nothing connected", advanceFrom(3, 0), 0, true, true, StudioRoom::agents},
        {"open studio with a tool connected", advanceFrom(3, 1), 0, true, true, StudioRoom::surfaces},
        {"open studio from beyond the last step", advanceFrom(7, 2), 0, true, true, StudioRoom::surfaces},
        {"skip from the welcome", skipFrom(0), 0, true, false, StudioRoom::surfaces},
        {"skip from the agents", skipFrom(2), 0, true, false, StudioRoom::surfaces},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.move.nextStep, c.next);
        EXPECT_EQ(c.move.finishes, c.finishes);
        EXPECT_EQ(c.move.cadenceConfigured, c.cadenceConfigured);
        EXPECT_EQ(c.move.route, c.route);
    }
}

// The order is a live or connected tool, then an installed application, then a tool found on the
// computer, then Hermes. Within a group the agents' own order decides.
TEST(OnboardingSteps, FirstToolTile) {
    using A = StudioAgent;
    struct Case {
        const char* what;
        std::set<A> liveOrConnected;
        std::set<std::string> installed;
        A expected;
        // Comes last with a default, so the rows about other sources can leave it out.
        std::vector<A> detected = {};
    };
    // The set does not keep the order in which its agents are written, so OpenCode, Claude and
    // Hermes give Hermes by the picker's order. The found tools are a list with Codex first and
    // still give Claude, so the list position does not decide either.
    const Case cases[] = {
        {"nothing anywhere", {}, {}, A::hermes},
        {"the cursor application", {}, {"cursor"}, A::cursor},
        {"the grok application", {}, {"grok"}, A::cursor},
        {"antigravity wins over grok", {}, {"grok", "antigravity"}, A::antigravity},
        {"a connected tool wins over installed applications", {A::codex}, {"antigravity"}, A::codex},
        {"the earlier in case order", {A::opencode, A::claude, A::hermes}, {}, A::hermes},
        {"antigravity first of all", {A::gemini, A::antigravity}, {}, A::antigravity},
        {"a tool found on this computer rather than one that is not", {}, {}, A::claude, {A::codex, A::claude}},
        {"an installed application before a found tool", {}, {"cursor"}, A::cursor, {A::codex}},
        {"a connected tool before a found one", {A::gemini}, {}, A::gemini, {A::claude}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The picker sees the first two sources only as questions about one agent or one
        // application name. Both "cursor" and "grok" lead to the same tile. The lambdas borrow the
        // row by reference, which holds because they are used only during this call.
        const StudioAgent picked =
            pickInitialTool([&](A a) { return c.liveOrConnected.count(a) > 0; },
                            [&](const std::string& n) { return c.installed.count(n) > 0; }, c.detected);
        EXPECT_EQ(picked, c.expected);
    }
}

// The first argument is the saved step, and -2 counts as the welcome just as 0 does. Any later
// step means the walk was already under way, so no glow is played.
TEST(OnboardingSteps, WelcomeGlowOnlyOnAFreshWelcome) {
    EXPECT_TRUE(playsWelcomeGlow(0, false));
    EXPECT_TRUE(playsWelcomeGlow(-2, false));
    EXPECT_FALSE(playsWelcomeGlow(0, true)); // a signal URL's own glow is on its way
    EXPECT_FALSE(playsWelcomeGlow(1, false));
    EXPECT_FALSE(playsWelcomeGlow(2, false));
}

// The texts are compared in full, so a reworded blurb has to be changed here as well. The lively
// one is also what the overlay shows after that choice.
TEST(OnboardingSteps, EachCadenceHasItsOwnBlurb) {
    EXPECT_EQ(cadenceBlurb(SignalCadence::calm),
              "One glow, then a short beat. Helpers and repeated finishes stay silent.");
    EXPECT_EQ(cadenceBlurb(SignalCadence::lively),
              "Every finish glows the instant it arrives, helpers included, with no cooldown.");
    EXPECT_EQ(cadenceBlurb(SignalCadence::focusQuiet),
              "Holds the latest signal while a call or presentation owns the screen, then shows it.");
}

} // namespace
} // namespace vo::onboarding

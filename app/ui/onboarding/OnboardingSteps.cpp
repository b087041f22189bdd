/*
 * Maps the stored step number to content, texts, buttons and the next move, without storing
 * anything itself. The caller reads a Navigation to lay out the buttons, then asks for the Move of
 * the pressed one and applies it. Stored numbers outside 0 to 3 are tolerated: low ones act as the
 * first step and high ones as the last.
 */
#include "app/ui/onboarding/OnboardingSteps.h"

#include <algorithm>
#include <array>

namespace vo::onboarding {

namespace {

struct StepTexts {
    const char* title;
    const char* subtitle;
};

// Indexed by the clamped step, so the order must match contentFor. An entry left out would hold
// null pointers, which must not be turned into a std::string.
constexpr std::array<StepTexts, kStepCount> kSteps{{
    {"A quiet signal for deep work.",
     "A subtle glow on your screen when a coding agent finishes, needs approval, or hits an error."},
    {"Choose where the light appears.",
     "Click any glowing zone in the picture or a chip below. Each one previews live on your screen."},
    {"Connect your coding agents.",
     "Connect installed tools in one click, or copy a prompt for any custom agent. Backups are saved first."},
    {"Choose your cadence.", "Pick how often Vivad Ozuv speaks, and whether it starts quietly when you log in."},
}};

} // namespace

int clampedStep(int stored) { return std::clamp(stored, 0, kLastStep); }

// The open-ended comparisons agree with clampedStep: -3 gives Welcome, as 0 does, and 9 gives
// Cadence, as 3 does.
OnboardingStep::Kind contentFor(int stored) {
    if (stored <= 0) return OnboardingStep::Welcome;
    if (stored == 1) return OnboardingStep::Surfaces;
    if (stored == 2) return OnboardingStep::Agents;
    return OnboardingStep::Cadence;
}

std::string stepTitle(int stored) { return kSteps[static_cast<std::size_t>(clampedStep(stored))].title; }

std::string stepSubtitle(int stored) { return kSteps[static_cast<std::size_t>(clampedStep(stored))].subtitle; }

// People count from one, so a stored 1 reads "STEP 2 OF 4"; a stored 7 is clamped to 3 and reads
// "STEP 4 OF 4".
std::string stepCounter(int stored) {
    std::string text = "STEP ";
    text += std::to_string(clampedStep(stored) + 1);
    text += " OF ";
    text += std::to_string(kStepCount);
    return text;
}

std::string stepDotLabel(int index) {
    std::string text = "Step ";
    text += std::to_string(clampedStep(index) + 1);
    text += ": ";
    text += stepTitle(index);
    return text;
}

// Step 0 has no Back and shows the hero; step 2 has Back, Skip and "Continue"; step 3 drops Skip
// and its button reads "Open Studio".
Navigation navigationFor(int stored) {
    Navigation nav;
    nav.showsBack = stored >= 1;
    nav.showsSkip = stored <= 2;
    nav.mainTitle = stored <= 0 ? "Get Started" : stored <= 2 ? "Continue" : "Open Studio";
    nav.showsHero = stored <= 0;
    return nav;
}

// The result is a valid step only from 1 upward, the same range in which navigationFor shows Back.
// A stored 9 counts as 3 and leads to 2.
Move backFrom(int stored) {
    Move move;
    move.nextStep = clampedStep(stored) - 1;
    return move;
}

// Skipping ends the same way from every step, so the argument is not read. The step goes back to
// 0, and the cadence is reported as not configured.
Move skipFrom(int) {
    Move move;
    move.nextStep = 0;
    move.finishes = true;
    move.cadenceConfigured = false;
    move.route = StudioRoom::surfaces;
    return move;
}

Move advanceFrom(int stored, int connectedCount) {
    Move move;
    // The last step finishes instead of moving on. Unlike skipping, it reports the cadence as
    // configured.
    if (stored > 2) {
        move.nextStep = 0;
        move.finishes = true;
        move.cadenceConfigured = true;
        move.route = connectedCount == 0 ? StudioRoom::agents : StudioRoom::surfaces;
        return move;
    }
    // Clamping before adding makes a stored -5 lead to 1, and the result cannot pass 3 because
    // larger steps returned above.
    move.nextStep = clampedStep(stored) + 1;
    return move;
}

// Three full passes, one per criterion, so a connected tool late in the order still beats an
// installed one early in it. Within a pass kAllStudioAgents decides, which means the order of the
// detected list has no effect.
StudioAgent pickInitialTool(const std::function<bool(StudioAgent)>& liveOrConnected,
                            const std::function<bool(const std::string&)>& applicationInstalled,
                            const std::vector<StudioAgent>& detected) {
    for (StudioAgent agent : kAllStudioAgents) {
        if (liveOrConnected(agent)) return agent;
    }
    for (StudioAgent agent : kAllStudioAgents) {
        for (std::string_view application : catalogRow(agent).applicationNames)
            if (applicationInstalled(std::string(application))) return agent;
    }
    // Most tools are command-line programs found by their folders, not applications: one of them, rather than a
    // tool that is not there.
    for (StudioAgent agent : kAllStudioAgents) {
        if (std::find(detected.begin(), detected.end(), agent) != detected.end()) return agent;
    }
    return StudioAgent::hermes;
}

std::string cadenceBlurb(SignalCadence cadence) {
    switch (cadence) {
    case SignalCadence::calm: return "One glow, then a short beat. Helpers and repeated finishes stay silent.";
    case SignalCadence::lively: return "Every finish glows the instant it arrives, helpers included, with no cooldown.";
    case SignalCadence::focusQuiet:
        return "Holds the latest signal while a call or presentation owns the screen, then shows it.";
    }
    // Reached only by a value outside the enumeration, which then reads as calm.
    return "One glow, then a short beat. Helpers and repeated finishes stay silent.";
}

bool playsWelcomeGlow(int stored, bool launchedByURL) { return stored <= 0 && !launchedByURL; }

} // namespace vo::onboarding

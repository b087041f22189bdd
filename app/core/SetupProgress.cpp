/*
 * Derives the checklist's progress and visibility purely from its arguments, keeping no state.
 */
#include "app/core/SetupProgress.h"

namespace vo {

namespace {
// Must match the number of checks in setupStepsDone: 3 done still shows the checklist, 4 hides it.
constexpr int kSetupSteps = 4;
}

int setupStepsDone(const ProPreferences& prefs, int connectedAgents, const std::optional<LastSignal>& lastSignal) {
    int done = 0;
    if (!prefs.activeSurfaces.empty()) ++done;
    if (connectedAgents > 0) ++done;
    if (prefs.hasConfiguredCadence) ++done;
    if (prefs.hasTestedGlow || (lastSignal && lastSignal->outcome == DeliveryOutcome::delivered)) ++done;
    return done;
}

bool setupChecklistShows(const ProPreferences& prefs, int stepsDone) {
    return prefs.hasCompletedOnboarding && !prefs.hasDismissedSetupChecklist && stepsDone < kSetupSteps;
}

} // namespace vo

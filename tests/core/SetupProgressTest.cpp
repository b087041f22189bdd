// The setup checklist's count of steps done and when the checklist shows.
#include "app/core/SetupProgress.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vo;

namespace {

LastSignal lastWith(DeliveryOutcome outcome) {
    LastSignal s;
    s.outcome = outcome;
    return s;
}

TEST(SetupProgress, EachStepCountsOnItsOwn) {
    // The baseline clears these three fields explicitly, so a row's count comes only from its own
    // change and arguments, whatever initialValue() returns.
    ProPreferences none = ProPreferences::initialValue();
    none.activeSurfaces.clear();
    none.hasConfiguredCadence = false;
    none.hasTestedGlow = false;
    struct Row {
        const char* name;
        std::function<void(ProPreferences&)> change;
        int connected;
        std::optional<LastSignal> last;
        int done;
    };
    // Five conditions each score 1 when met alone, yet the last row meets all five and expects 4,
    // so the total is not their plain sum. Two connected agents still count as one step, and a
    // last signal counts when delivered but not when muted.
    const Row rows[] = {
        {"nothing yet", [](ProPreferences&) {}, 0, std::nullopt, 0},
        {"a surface on", [](ProPreferences& p) { p.activeSurfaces = {AuraSurface::bezel}; }, 0, std::nullopt, 1},
        {"an agent connected", [](ProPreferences&) {}, 2, std::nullopt, 1},
        {"a cadence chosen", [](ProPreferences& p) { p.hasConfiguredCadence = true; }, 0, std::nullopt, 1},
        {"a test glow", [](ProPreferences& p) { p.hasTestedGlow = true; }, 0, std::nullopt, 1},
        {"a delivered signal", [](ProPreferences&) {}, 0, lastWith(DeliveryOutcome::delivered), 1},
        {"a signal that was not shown", [](ProPreferences&) {}, 0, lastWith(DeliveryOutcome::muted), 0},
        {"everything",
         [](ProPreferences& p) {
             p.activeSurfaces = {AuraSurface::pointer};
             p.hasConfiguredCadence = true;
             p.hasTestedGlow = true;
         },
         1, lastWith(DeliveryOutcome::delivered), 4},
    };
    for (const Row& row : rows) {
        // Each row edits a fresh copy. Sharing one object would carry earlier changes forward and
        // inflate later counts.
        ProPreferences p = none;
        row.change(p);
        EXPECT_EQ(setupStepsDone(p, row.connected, row.last), row.done) << row.name;
    }
}

// The assertions depend on order, because p keeps its flags from one to the next.
TEST(SetupProgress, TheChecklistShowsAfterOnboardingUntilDismissedOrDone) {
    ProPreferences p = ProPreferences::initialValue();
    p.hasCompletedOnboarding = false;
    EXPECT_FALSE(setupChecklistShows(p, 1)); // still onboarding
    p.hasCompletedOnboarding = true;
    EXPECT_TRUE(setupChecklistShows(p, 0));
    EXPECT_TRUE(setupChecklistShows(p, 3));
    EXPECT_FALSE(setupChecklistShows(p, 4)); // every step done
    // One step done would otherwise show the checklist, so this false result can only come from
    // the dismissal flag.
    p.hasDismissedSetupChecklist = true;
    EXPECT_FALSE(setupChecklistShows(p, 1));
}

} // namespace

/*
 * Checks the four setup steps worked out from a plain ChecklistState: surfaces, agents, cadence
 * and test glow, in that order. Each step carries its text, whether it is done, and an action with
 * a message or a room to open where needed. The tests index steps by position, so reordering them
 * breaks most checks here. The model object offers the same steps and their count from properties
 * set by name.
 */
#include "app/ui/studio/SetupChecklist.h"

#include <gtest/gtest.h>

namespace vo {

namespace {
// Value-initialises the state, so the test below also fixes the defaults: nothing connected, no
// surface on and a Calm cadence.
ChecklistState freshState() { return {}; }
} // namespace

TEST(SetupChecklist, StepsOfAFreshInstallation) {
    const auto steps = checklistSteps(freshState());
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].title, "Surfaces");
    EXPECT_EQ(steps[0].detail, "Pick where light appears");
    EXPECT_FALSE(steps[0].done);
    EXPECT_EQ(steps[0].action, ChecklistAction::Toast);
    EXPECT_EQ(steps[0].argument, "Click any zone in the picture below.");

    EXPECT_EQ(steps[1].title, "Agents");
    EXPECT_EQ(steps[1].detail, "Connect a tool");
    EXPECT_EQ(steps[1].action, ChecklistAction::OpenRoom);
    EXPECT_EQ(steps[1].room, Room::Agents);

    EXPECT_EQ(steps[2].title, "Cadence");
    // The step already names the default cadence, yet it is not done: the count below is 0. It
    // takes cadenceConfigured to finish it, as the later cadence test shows.
    EXPECT_EQ(steps[2].detail, "Calm");
    EXPECT_EQ(steps[2].room, Room::Cadence);

    EXPECT_EQ(steps[3].title, "Test Glow");
    EXPECT_EQ(steps[3].detail, "Preview live");
    EXPECT_EQ(steps[3].action, ChecklistAction::TestGlow);
    EXPECT_EQ(checklistStepsDone(freshState()), 0);
}

TEST(SetupChecklist, SurfacesStepShowsTheSummaryAndItsToast) {
    ChecklistState state;
    state.hasActiveSurfaces = true;
    state.surfaceSummary = "All four surfaces";
    const auto step = checklistSteps(state)[0];
    EXPECT_TRUE(step.done);
    EXPECT_EQ(step.detail, "All four surfaces");
    // The toast's text is built from the summary behind a fixed lead-in, in place of the prompt
    // shown while no surface is on.
    EXPECT_EQ(step.argument, "Active surfaces: All four surfaces");
}

TEST(SetupChecklist, AgentsAndCadenceSteps) {
    struct Row {
        int connected;
        bool agentsDone;
        const char* detail;
    };
    for (const Row& row : {Row{0, false, "Connect a tool"}, Row{1, true, "1 connected"}, Row{3, true, "3 connected"}}) {
        ChecklistState state;
        state.connectedCount = row.connected;
        const auto step = checklistSteps(state)[1];
        EXPECT_EQ(step.done, row.agentsDone) << row.connected;
        EXPECT_EQ(step.detail, row.detail);
    }
    for (auto [cadence, name] :
         {std::pair{Cadence::Calm, "Calm"}, {Cadence::Lively, "Lively"}, {Cadence::FocusQuiet, "Quiet"}}) {
        ChecklistState state;
        state.cadence = cadence;
        // Needed for the done check: Calm is also the default, so the cadence value alone cannot
        // show that the user chose it.
        state.cadenceConfigured = true;
        EXPECT_EQ(checklistSteps(state)[2].detail, name);
        EXPECT_TRUE(checklistSteps(state)[2].done);
    }
}

TEST(SetupChecklist, OnlyADeliveredSignalOrAPlayedTestFinishesTheTestStep) {
    struct Row {
        bool tested;
        SignalOutcome::Kind outcome;
        bool done;
    };
    using O = SignalOutcome::Kind;
    // Either condition is enough. A test that was played still counts when the last signal was
    // muted, and without one Delivered is the single outcome that finishes the step.
    const Row rows[] = {
        {false, O::None, false},     {false, O::Muted, false},       {false, O::NoSurface, false},
        {false, O::Deferred, false}, {false, O::Unavailable, false}, {false, O::Delivered, true},
        {true, O::None, true},       {true, O::Muted, true},
    };
    for (const Row& row : rows) {
        ChecklistState state;
        state.hasTestedGlow = row.tested;
        state.lastSignalOutcome = row.outcome;
        EXPECT_EQ(checklistSteps(state)[3].done, row.done) << row.tested << " " << row.outcome;
        // The other three steps are unfinished in this state, so the total reflects the test step
        // alone.
        EXPECT_EQ(checklistStepsDone(state), row.done ? 1 : 0);
    }
}

TEST(SetupChecklist, ModelCountsAndDescribesTheSteps) {
    SetupChecklistModel model;
    model.setProperty("hasActiveSurfaces", true);
    model.setProperty("surfaceSummary", "Screen Edge");
    model.setProperty("connectedCount", 2);
    // Surfaces and agents make two; cadence and the test glow are left at their defaults and stay
    // unfinished.
    EXPECT_EQ(model.doneCount(), 2);
    EXPECT_EQ(model.countText(), "2 of 4");
    EXPECT_EQ(model.countAccessibleName(), "2 of 4 setup steps done");
    const auto steps = model.steps();
    ASSERT_EQ(steps.size(), 4);
    const auto first = steps[0].value<ChecklistStep>();
    EXPECT_EQ(first.help(), "Surfaces: Screen Edge");
    EXPECT_EQ(first.accessibleValue(), "Done");
    EXPECT_EQ(steps[2].value<ChecklistStep>().accessibleValue(), "Not yet");
    EXPECT_EQ(steps[3].value<ChecklistStep>().action, ChecklistAction::TestGlow);
}

} // namespace vo

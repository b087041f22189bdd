/*
 * Derives the setup steps from a snapshot of store values and counts those that are done. The
 * model gathers its bound properties into a ChecklistState on each read, and checklistSteps turns
 * that into steps ready for display. The list, the count and the count's texts therefore all
 * follow the same rules.
 */
#include "app/ui/studio/SetupChecklist.h"

#include "app/ui/kit/CadenceCardLook.h"

#include <QCoreApplication>
#include <QLocale>

namespace vo {

namespace {

// Texts of the SetupChecklistCard, translated in its own context.
QString checklistText(const char* text) { return QCoreApplication::translate("SetupChecklistCard", text); }

} // namespace

QString ChecklistStep::help() const { return title + QStringLiteral(": ") + detail; }

QString ChecklistStep::accessibleValue() const {
    return done ? QCoreApplication::translate("SetupChecklistModel", "Done")
                : QCoreApplication::translate("SetupChecklistModel", "Not yet");
}

std::vector<ChecklistStep> checklistSteps(const ChecklistState& s) {
    std::vector<ChecklistStep> steps;

    ChecklistStep surfaces{QStringLiteral("surfaces"),
                           checklistText("Surfaces"),
                           QStringLiteral("laptopcomputer"),
                           s.hasActiveSurfaces,
                           {},
                           ChecklistAction::Toast,
                           {}};
    surfaces.detail = s.hasActiveSurfaces ? s.surfaceSummary : checklistText("Pick where light appears");
    // A click shows a toast in both states: it names the active surfaces when there are some, and
    // otherwise tells the user where to click.
    surfaces.argument = s.hasActiveSurfaces ? checklistText("Active surfaces: ") + s.surfaceSummary
                                            : checklistText("Click any zone in the picture below.");
    steps.push_back(surfaces);

    ChecklistStep agents{QStringLiteral("agents"),
                         checklistText("Agents"),
                         QStringLiteral("point.3.connected.trianglepath.dotted"),
                         s.connectedCount > 0,
                         {},
                         ChecklistAction::OpenRoom,
                         {},
                         Room::Agents};
    // A count of 0 gives "Connect a tool" and leaves the step open; 3 gives "3 connected" and
    // completes it.
    agents.detail = s.connectedCount < 1 ? checklistText("Connect a tool")
                                         : QString::number(s.connectedCount) + checklistText(" connected");
    steps.push_back(agents);

    // The detail names the current cadence even while the step is open, because cadenceConfigured
    // decides completion, not the cadence itself.
    steps.push_back({QStringLiteral("cadence"),
                     checklistText("Cadence"),
                     QStringLiteral("metronome"),
                     s.cadenceConfigured,
                     CadenceCardLook::nameOf(s.cadence),
                     ChecklistAction::OpenRoom,
                     {},
                     Room::Cadence});

    // Only a glow that really reached the screen finishes the test; a muted or refused signal does not.
    const bool tested = s.hasTestedGlow || s.lastSignalOutcome == SignalOutcome::Delivered;
    // Either condition is enough: once hasTestedGlow is true, a later signal that ends as Muted
    // does not reopen the step.
    steps.push_back({QStringLiteral("test"),
                     checklistText("Test Glow"),
                     QStringLiteral("sparkles"),
                     tested,
                     checklistText("Preview live"),
                     ChecklistAction::TestGlow,
                     {}});
    return steps;
}

int checklistStepsDone(const ChecklistState& state) {
    int done = 0;
    // Counts the built steps rather than testing the state again, so the number cannot disagree
    // with the done flags on the card.
    for (const ChecklistStep& step : checklistSteps(state))
        if (step.done) ++done;
    return done;
}

ChecklistState SetupChecklistModel::state() const {
    // The values are matched to ChecklistState's fields by position, so both orders must change
    // together; two swapped bools would still compile.
    return {hasActiveSurfaces_, surfaceSummary_, connectedCount_,   cadenceConfigured_,
            cadence_,           hasTestedGlow_,  lastSignalOutcome_};
}

QVariantList SetupChecklistModel::steps() const {
    QVariantList list;
    for (const ChecklistStep& step : checklistSteps(state())) list.append(QVariant::fromValue(step));
    return list;
}

// The total is part of the translated text here and in countAccessibleName, so adding or removing
// a step means changing both.
QString SetupChecklistModel::countText() const { return QLocale().toString(doneCount()) + tr(" of 4"); }

QString SetupChecklistModel::countAccessibleName() const {
    return QLocale().toString(doneCount()) + tr(" of 4 setup steps done");
}

} // namespace vo

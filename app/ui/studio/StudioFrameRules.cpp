/*
 * Answers the studio frame's questions from the values passed in: the functions keep no state
 * between calls, so they may be called in any order. The key and button functions only name an
 * action, and roomRequestOutcome only says what to switch and clear; carrying that out is left to
 * the caller.
 */
#include "app/ui/studio/StudioFrameRules.h"

#include <cstdio>

namespace vo {

// A request for the room already on screen still sets clearRequest while switchTo stays empty, so
// it is used up rather than left waiting. Without a request both stay at their defaults.
RoomRequestOutcome roomRequestOutcome(const std::optional<StudioRoomRequest>& request, StudioRoom current) {
    if (!request) return {};
    RoomRequestOutcome outcome;
    if (request->room != current) outcome.switchTo = request->room;
    outcome.clearRequest = true;
    return outcome;
}

std::string testOnceHelpText(std::int64_t doneDurationMs) {
    char seconds[32];
    // Rounded to one decimal: 2,549 ms reads 2.5 and 40 ms reads 0.0.
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(doneDurationMs) / 1000.0);
    return std::string("Play a single glow (") + seconds + " s)";
}

std::string holdPreviewHelpText(bool demoHolding) {
    return demoHolding ? "Stop the steady glow now (Ctrl+D · Esc)"
                       : "Hold a steady glow for 15 seconds (Ctrl+D · Esc to stop)";
}

// Stopping comes before the surface check, so a running demo can be ended even when no surface is
// active. The shortcut below checks surfaces first and answers noSurfaceToast in that same state.
StudioKeyAction holdPreviewButtonAction(const StudioKeyState& state) {
    if (state.isDemoHolding) return StudioKeyAction::stopDemo;
    return state.hasActiveSurface ? StudioKeyAction::previewSurfaces : StudioKeyAction::none;
}

StudioKeyAction holdPreviewShortcutAction(const StudioKeyState& state) {
    if (!state.onboardingComplete) return StudioKeyAction::none;
    if (!state.hasActiveSurface) return StudioKeyAction::noSurfaceToast;
    return state.isDemoHolding ? StudioKeyAction::stopDemo : StudioKeyAction::previewSurfaces;
}

StudioKeyAction escapeShortcutAction(const StudioKeyState& state) {
    if (!state.onboardingComplete) return StudioKeyAction::none;
    if (state.isDemoHolding) return StudioKeyAction::stopDemo;
    if (state.isHoldingSignal) return StudioKeyAction::dismissHold;
    return StudioKeyAction::none;
}

std::vector<StudioAgent> pendingDetectedAgents(const std::vector<StudioAgent>& detected,
                                               const std::set<std::string>& connectedAgentIDs,
                                               const std::function<bool(StudioAgent)>& isLive) {
    std::vector<StudioAgent> pending;
    for (StudioAgent agent : detected) {
        if (connectedAgentIDs.count(std::string(rawValue(agent)))) continue;
        // An empty isLive counts no tool as live; calling an empty std::function would throw.
        if (isLive && isLive(agent)) continue;
        pending.push_back(agent);
    }
    return pending;
}

PausePillTexts pausePillTexts(bool glowsEnabled) {
    if (glowsEnabled) return {"Vesk On", "Pause", "Pause all ambient glows until resumed", "Vivad Ozuv is on. Pause."};
    return {"Paused", "Resume", "Resume ambient glows", "Vivad Ozuv is paused. Resume."};
}

bool agentsHintDot(int connectedAgentCount) { return connectedAgentCount == 0; }

// Either a configured cadence or a dismissed checklist is enough to remove the dot.
bool cadenceHintDot(bool hasConfiguredCadence, bool hasDismissedSetupChecklist) {
    return !hasConfiguredCadence && !hasDismissedSetupChecklist;
}

std::string_view railSymbol(StudioRoom room) {
    switch (room) {
    case StudioRoom::surfaces: return "laptopcomputer";
    case StudioRoom::cadence: return "metronome";
    case StudioRoom::events: return "bell.badge";
    case StudioRoom::palettes: return "paintpalette";
    case StudioRoom::agents: return "point.3.connected.trianglepath.dotted";
    case StudioRoom::iphone: return "iphone.gen3";
    }
    return "";
}

std::string appVersionString(const std::optional<std::string>& shortVersion) {
    // An empty version counts as a missing one, so the text is never a bare "v".
    if (!shortVersion || shortVersion->empty()) return "v1.0.0";
    return "v" + *shortVersion;
}

} // namespace vo

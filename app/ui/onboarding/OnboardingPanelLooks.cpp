/*
 * Turns plain facts about one tool, or the names of the live harnesses, into the finished strings,
 * tints and flags a panel shows. The functions keep no state and call nothing in the store, so
 * equal input gives an equal view. Status is decided in falling order, live before connected
 * before a copied prompt, while the connect row is chosen separately from the connected and
 * sandboxed facts.
 */
#include "app/ui/onboarding/OnboardingPanelLooks.h"

#include "app/ui/agents/AgentNames.h"
#include "app/ui/agents/AgentToasts.h"

namespace vo {

// Live is tested first because a tool may be both: live and connected together give Live, not
// Connected.
TileBadge::Kind toolTileBadge(bool live, bool connected) {
    if (live) return TileBadge::Live;
    if (connected) return TileBadge::Connected;
    return TileBadge::None;
}

SetupPanelView setupPanelView(StudioAgent agent, const SetupPanelFacts& f) {
    const std::string& name = agentDisplayName(agent);
    const std::string& hint = agentFolderHint(agent);
    SetupPanelView v;
    if (f.live) {
        v.statusWord = "Live";
        v.tint = PanelTint::Green;
        v.wordTone = PanelWordTone::Green;
        v.chipFillOpacity = 0.16;
    } else if (f.connected) {
        v.statusWord = "Connected";
        v.tint = PanelTint::Sky;
        v.wordTone = PanelWordTone::Ice;
        v.chipFillOpacity = 0.12;
    } else if (f.promptCopied) {
        // Only the word and tint change here. The word tone and the chip opacity keep the view's
        // defaults, Secondary and 0.08.
        v.statusWord = "Prompt copied";
        v.tint = PanelTint::Amber;
    } else {
        v.statusWord = "Not connected";
    }
    v.live = f.live;
    v.liveTitle = name + " is live";

    // This branch asks about connected alone, so a tool that is live without being connected still
    // gets one of the two connecting rows below. A connected tool with both a backup and a pending
    // restart reads "Backed up first. Restart <name> once to activate."
    if (f.connected) {
        // Without a known path the folder hint stands in, and the line is still marked as a path.
        v.connectFirstLine = f.connectedPath.value_or(hint);
        v.connectFirstLineIsPath = true;
        // A backup is claimed only where one was made: a file the connect created had nothing to back up.
        v.connectSecondLine = std::string(f.backedUp ? "Backed up first. " : "") +
                              (f.pendingRestart ? "Restart " + name + " once to activate."
                                                : std::string("Flips Live on its first real signal."));
        v.connectButtonTitle = "Test Glow";
        v.connectButtonPrimary = false;
        v.connectButtonTests = true;
    } else if (f.sandboxed) {
        v.connectFirstLine = "Or connect automatically";
        v.connectSecondLine = "Choose " + hint + " once — backed up before any change.";
        v.connectButtonTitle = "Choose Folder…";
    } else {
        v.connectFirstLine = "Connect automatically";
        v.connectSecondLine = "Writes directly to " + hint + " — backup saved first.";
        v.connectButtonTitle = "Connect";
    }
    v.connectAccessibleName = "Connect " + name;

    // The short name is the resolved tool's; every sentence uses the display name.
    v.promptTitle = "Or let " + agentShortName(agent) + " wire itself";
    v.promptLineStrong = f.promptCopied;
    v.promptLine = f.promptCopied ? "Paste into " + name + "'s chat and press Return — flips Live automatically."
                                  : "Copy a one-line prompt to paste into " + name + ".";
    v.promptAccessibleName = "Copy setup prompt for " + name;
    return v;
}

CustomPanelView customPanelView(const std::vector<std::string>& names) {
    CustomPanelView v;
    v.anyLive = !names.empty();
    v.chipWord = v.anyLive ? "Live" : "Any AI tool";
    if (v.anyLive) {
        v.liveLine = joinedNames(names) + " is live — customize anytime in Agents.";
    }
    return v;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& customPanelSwatchPalettes() {
    static const std::vector<std::string> ids{"hermes", "antigravity", "claude", "codex", "grok", "approval"};
    return ids;
}

} // namespace vo

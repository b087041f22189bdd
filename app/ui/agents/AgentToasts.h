#pragma once
#include "app/core/Model.h"
#include "app/hooks/HookBridgeFlows.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// The one toast each agent action ends in, composed from fixed texts and the tool's name.
namespace vo {

// What the desktop made of the test signal link opened right after a connect.
struct LinkOpenContext {
    bool accepted = false;
    bool changed = false;
    std::string fileName;
    int profilesSynced = 0;
    bool allowlistUpdated = false;
    bool allowlistFailed = false;
};
std::string linkOpenToast(StudioAgent agent, const LinkOpenContext& context);

// What a connect did besides the hook, after its first sentence: " 2 profiles synced.", " Gateway allowlist
// updated.", " Approve the hook in shell-hooks-allowlist.json for gateway sessions.", in that order.
std::string connectDetailsTail(int profilesSynced, bool allowlistUpdated, bool allowlistFailed);

// Names joined with ", ".
std::string joinedNames(const std::vector<std::string>& names);

// After the card's link test: opened, or shown here instead.
std::string linkTestToast(bool opened);

std::string disconnectedToast(StudioAgent agent);

// The Hermes profile sync: none when nothing was synced and nothing skipped.
std::optional<std::string> syncProfilesToast(const std::vector<std::string>& synced, int skipped);

// The toast of one connect-all run over the bridge's results, in detection order.
std::string connectAllToast(const AgentHookBridge::ConnectSummary& results);

// The tools connect-all leaves alone: those already wired, live, or wired by a copied prompt (a second hook would
// give every signal twice).
std::set<std::string> connectAllSkipped(const std::set<std::string>& connectedIDs, const std::set<std::string>& liveIDs,
                                        const std::set<std::string>& wiredViaAskIDs);

// The detected tools connect-all will try, in detection order.
std::vector<StudioAgent> connectAllTargets(const std::vector<StudioAgent>& detected,
                                           const std::set<std::string>& skipped);

// "Connect 1 Detected", "Connect 3 Detected".
std::string connectAllTitle(int count);

// The room's one-line summary: live tools win; else tools wired and awaiting a signal.
std::string agentsSummary(int live, int wired);

// Copy actions.
std::string askPromptCopiedToast(StudioAgent agent);
std::string setupLineCopiedToast(StudioAgent agent);
std::string customPromptCopiedToast(const std::string& name);
std::string customRemovedToast(const std::string& name);
// Nothing on the desktop could show the backup file (its path as the user reads it).
std::string revealFailedToast(const std::string& path);

// Shown instead of a "copied" toast when the clipboard did not take the text.
inline constexpr const char* kCopyFailedToast = "Could not copy — the clipboard did not accept the text.";

// The shortcut card's signal URLs and toasts.
std::string shortcutSignalURL(const std::string& agent, VeskEventKind event);
std::string shortcutCopiedToast(VeskEventKind event);

} // namespace vo

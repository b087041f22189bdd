/*
 * Builds the short texts shown after agent actions, from the arguments alone and with no state
 * kept between calls. The connect-all functions form a chain: connectAllSkipped merges the ids to
 * leave out, connectAllTargets filters the detected tools by them, connectAllTitle labels the
 * resulting count, and connectAllToast condenses the run's results into one message. Single-tool
 * connects go through linkOpenToast, which ends its text with connectDetailsTail. The wording
 * depends on the order of the checks, since the first matching case returns.
 */
#include "app/ui/agents/AgentToasts.h"
#include "app/core/SignalLink.h"
#include "app/core/StringHelpers.h"

#include "app/ui/agents/AgentNames.h"

namespace vo {

namespace {

using Kind = HookBridgeResult::Kind;

} // namespace

std::string linkOpenToast(StudioAgent agent, const LinkOpenContext& c) {
    const std::string& name = agentDisplayName(agent);
    std::string text;
    // The changed flag counts only together with accepted. A link that was not accepted takes the
    // last branch, which names the written file instead of the desktop's reply.
    if (c.accepted && c.changed) {
        text = name + " connected · link accepted by the desktop.";
    } else if (c.accepted) {
        text = name + " was already connected · link accepted by the desktop.";
    } else {
        text = name + " connected to " + c.fileName + ". Use Test Glow from this card's menu to see it.";
    }
    return text + connectDetailsTail(c.profilesSynced, c.allowlistUpdated, c.allowlistFailed);
}

// Every piece begins with a space and ends with a full stop, so the result can follow a finished
// sentence. The arguments 2, true, false give " 2 profiles synced. Gateway allowlist updated."; a
// count below 1 with both flags false gives an empty text.
std::string connectDetailsTail(int profilesSynced, bool allowlistUpdated, bool allowlistFailed) {
    std::string text;
    if (profilesSynced == 1) {
        text += " 1 profile synced.";
    } else if (profilesSynced >= 2) {
        // Appended piece by piece: GCC 12 at -O3 misreads `" " + std::to_string(...)` (-Wrestrict).
        text += ' ';
        text += std::to_string(profilesSynced);
        text += " profiles synced.";
    }
    if (allowlistUpdated) text += " Gateway allowlist updated.";
    if (allowlistFailed) text += " Approve the hook in shell-hooks-allowlist.json for gateway sessions.";
    return text;
}

std::string joinedNames(const std::vector<std::string>& names) { return joinedText(names); }

std::string revealFailedToast(const std::string& path) {
    return "Could not show " + path + " — no file manager answered.";
}

std::string linkTestToast(bool opened) {
    return opened ? "Signal sent through the vivadozuv:// link."
                  : "Glow shown on this computer. Open Vivad Ozuv from your applications menu once to finish the "
                    "link test.";
}

std::string disconnectedToast(StudioAgent agent) { return agentDisplayName(agent) + " disconnected · hook removed"; }

// One synced profile is enough for the success text, with the skipped count added in brackets.
// Names a and b with 1 skipped give "Synced Hermes profiles (a, b) (1 skipped). Restart Hermes
// gateway once to activate."
std::optional<std::string> syncProfilesToast(const std::vector<std::string>& synced, int skipped) {
    if (!synced.empty()) {
        std::string text = "Synced Hermes profiles (" + joinedText(synced) + ")";
        if (skipped >= 1) {
            text += " (";
            text += std::to_string(skipped);
            text += " skipped)";
        }
        return text + ". Restart Hermes gateway once to activate.";
    }
    if (skipped >= 1) return std::string("Could not sync Hermes profiles. Check profile config.yaml permissions.");
    return std::nullopt;
}

// Works in two passes: the loop sorts each result into counts and name lists, then the checks
// below pick one message, the first that applies. Reordering those checks changes which outcome
// the user hears about.
std::string connectAllToast(const AgentHookBridge::ConnectSummary& results) {
    int connected = 0;
    int backedUp = 0;                         // connected tools whose file was backed up before it was rewritten
    std::vector<std::string> allowlistFailed; // connected, but the gateway must approve the hook by hand
    std::vector<std::string> customHooks;     // refused: the tool has hooks of its own or an unreadable file
    std::vector<std::string> notConnected;    // failed, or its configuration was not found
    std::vector<std::string> notFound;
    std::optional<std::string> firstFailure;
    for (const auto& [agent, result] : results) {
        const std::string& name = agentDisplayName(agent);
        switch (result.kind) {
        case Kind::connected:
            ++connected;
            if (result.backupSaved) ++backedUp;
            if (result.allowlistFailed) allowlistFailed.push_back(name);
            break;
        case Kind::malformedFile:
        case Kind::conflict: customHooks.push_back(name); break;
        case Kind::failed:
            // Only the first failure's message is kept, in result order; every failed tool still
            // enters notConnected by name.
            if (!firstFailure) firstFailure = result.message;
            notConnected.push_back(name);
            break;
        // A cancelled tool goes into both lists: notConnected feeds the tail of a success message,
        // notFound the messages used when nothing was connected.
        case Kind::cancelled:
            notFound.push_back(name);
            notConnected.push_back(name);
            break;
        case Kind::disconnected: break;
        }
    }

    // A success never hides the tools that were left out.
    const std::string leftOut = notConnected.empty() ? "" : " Not connected: " + joinedText(notConnected) + ".";
    // Checked before the counts, because this message asks for a step by hand. It names the tools
    // to approve in place of giving the connected total.
    if (!allowlistFailed.empty()) {
        return joinedText(allowlistFailed) +
               " wired — approve its hook in shell-hooks-allowlist.json to run gateway sessions." + leftOut;
    }
    // With 2 connected and a refused tool X this reads "2 connected · X already had custom hooks."
    if (connected >= 1 && !customHooks.empty()) {
        return std::to_string(connected) + " connected · " + joinedText(customHooks) + " already had custom hooks." +
               leftOut;
    }
    // A backup is announced only where one was made: a file the connect created had nothing to back up.
    const std::string backups = backedUp > 0 ? " · backups saved." : ".";
    // One backup among the connected tools is enough for the plural wording. With 3 connected, 1
    // backed up and Y failed, the text is "3 detected tools connected · backups saved. Not
    // connected: Y."
    if (connected == 1) return "1 detected tool connected" + backups + leftOut;
    if (connected >= 2) return std::to_string(connected) + " detected tools connected" + backups + leftOut;
    if (!customHooks.empty()) {
        return joinedText(customHooks) + " already had custom hooks — nothing overwritten." + leftOut;
    }
    // From here on nothing was connected. The failure's own message stands in place of leftOut,
    // and only the tools not found are named after it.
    if (firstFailure) {
        const std::string alsoMissing = notFound.empty() ? "" : " Not found: " + joinedText(notFound) + ".";
        return *firstFailure + alsoMissing;
    }
    if (!notFound.empty()) {
        return "Nothing connected — the configuration of " + joinedText(notFound) + " was not found.";
    }
    // Reached when no result gave anything to report, an empty summary included.
    return "All detected tools are already connected.";
}

// Returns the union of the three sets, so an id present in several appears once. The callers' sets
// are left unchanged.
std::set<std::string> connectAllSkipped(const std::set<std::string>& connectedIDs, const std::set<std::string>& liveIDs,
                                        const std::set<std::string>& wiredViaAskIDs) {
    std::set<std::string> out = connectedIDs;
    out.insert(liveIDs.begin(), liveIDs.end());
    out.insert(wiredViaAskIDs.begin(), wiredViaAskIDs.end());
    return out;
}

// Matches by the agent's rawValue, so skipped must hold ids in that form. Ids of tools that were
// not detected have no effect.
std::vector<StudioAgent> connectAllTargets(const std::vector<StudioAgent>& detected,
                                           const std::set<std::string>& skipped) {
    std::vector<StudioAgent> out;
    for (StudioAgent agent : detected) {
        if (!skipped.count(std::string(rawValue(agent)))) out.push_back(agent);
    }
    return out;
}

std::string connectAllTitle(int count) { return "Connect " + std::to_string(count) + " Detected"; }

// The first count above zero decides, so live 1 with wired 4 reads "1 live". Negative counts fall
// through like zero.
std::string agentsSummary(int live, int wired) {
    if (live == 1) return "1 live";
    if (live >= 2) return std::to_string(live) + " live";
    if (wired == 1) return "1 wired · awaiting signal";
    if (wired >= 2) return std::to_string(wired) + " wired · awaiting signal";
    return "No tools connected yet";
}

std::string askPromptCopiedToast(StudioAgent agent) {
    return "Prompt copied — paste it in " + agentDisplayName(agent) + " to connect";
}

std::string setupLineCopiedToast(StudioAgent agent) { return agentDisplayName(agent) + " setup line copied."; }

// A custom name passes through isolated before it joins the sentence, here and in
// customRemovedToast; names from agentDisplayName are used as they come.
std::string customPromptCopiedToast(const std::string& name) {
    return "Prompt copied — paste it into " + isolated(name);
}

std::string customRemovedToast(const std::string& name) { return isolated(name) + " removed."; }

// The agent is a plain id here, not a StudioAgent, so the link is not limited to the built-in
// tools.
std::string shortcutSignalURL(const std::string& agent, VeskEventKind event) {
    return signalLink(agent, rawValue(event)).text();
}

std::string shortcutCopiedToast(VeskEventKind event) {
    switch (event) {
    case VeskEventKind::done: return "Signal URL copied — paste it into any script.";
    case VeskEventKind::approval: return "Approval URL copied.";
    case VeskEventKind::error: return "Error URL copied.";
    }
    // Reached only for a value other than the three above; the caller then gets an empty text.
    return {};
}

} // namespace vo

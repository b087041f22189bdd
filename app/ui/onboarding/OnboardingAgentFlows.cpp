/*
 * Turns the hook bridge's results into the words and decisions of the agents step, without
 * touching the store or showing anything itself. The functions keep no state: each answer follows
 * from the arguments alone. Connect-all is reduced to one outcome holding the results to record,
 * the tool to select and at most one toast, while a single connect yields just its toast. An
 * absent toast means that nothing is to be said here.
 */
#include "app/ui/onboarding/OnboardingAgentFlows.h"

#include "app/ui/agents/AgentNames.h"
#include "app/ui/agents/AgentToasts.h"

#include <filesystem>

namespace vo {

namespace {

using Kind = HookBridgeResult::Kind;

} // namespace

// An empty list would read "Found 0 tools on this computer", so a caller with nothing pending has
// to leave the banner out.
std::string detectedToolsBannerTitle(const std::vector<StudioAgent>& pending) {
    if (pending.size() == 1) return "Found " + agentDisplayName(pending.front()) + " on this computer";
    std::string text = "Found ";
    text += std::to_string(pending.size());
    text += " tools on this computer";
    return text;
}

std::string detectedToolsBannerButton(std::size_t pendingCount) {
    return pendingCount == 1 ? "Connect" : "Connect All";
}

// The smaller of size and 4 keeps the end iterator inside the list: 2 pending tools give 2 glyphs,
// 6 give 4.
std::vector<StudioAgent> detectedToolsBannerGlyphs(const std::vector<StudioAgent>& pending) {
    return {pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(pending.size(), 4))};
}

// A single pass sorts the results, then the toast is chosen by precedence: successes first, then
// tools that kept their own hook, then the first failure. Two tools connected, one of them with a
// backup, plus one conflict give "2 detected tools connected · backup saved." followed by the
// third tool's name and "kept its existing hook."
OnboardingConnectAllOutcome onboardingConnectAllOutcome(const AgentHookBridge::ConnectSummary& results) {
    OnboardingConnectAllOutcome out;
    std::vector<std::string> allowlistFailed;
    std::vector<std::string> keptOwnHook;
    std::optional<std::string> firstFailure;
    int backedUp = 0; // a file the connect created had nothing to back up
    for (const auto& [agent, result] : results) {
        switch (result.kind) {
        case Kind::connected:
            out.connected.emplace_back(agent, result);
            if (!out.firstConnected) out.firstConnected = agent;
            if (result.backupSaved) ++backedUp;
            if (result.allowlistFailed) allowlistFailed.push_back(agentDisplayName(agent));
            break;
        case Kind::malformedFile:
        case Kind::conflict: keptOwnHook.push_back(agentDisplayName(agent)); break;
        case Kind::failed:
            if (!firstFailure) firstFailure = result.message;
            break;
        // These outcomes leave no trace, so a run made up of them alone ends without a toast.
        case Kind::disconnected:
        case Kind::cancelled: break;
        }
    }

    const std::size_t n = out.connected.size();
    if (n >= 1) {
        std::string text;
        if (n == 1) {
            text = "1 detected tool connected";
        } else {
            text = std::to_string(n);
            text += " detected tools connected";
        }
        if (backedUp == 0)
            text += ".";
        else
            text += backedUp == 1 ? " · backup saved." : " · backups saved.";
        // Just one follow-up sentence fits: a pending allowlist approval displaces the note about
        // kept hooks, and failures go unmentioned once any tool connected.
        if (!allowlistFailed.empty()) {
            text += " Approve ";
            text += joinedNames(allowlistFailed);
            text += " in shell-hooks-allowlist.json for gateway sessions.";
        } else if (!keptOwnHook.empty()) {
            text += ' ';
            text += joinedNames(keptOwnHook);
            text += " kept its existing hook.";
        }
        out.toast = text;
    } else if (!keptOwnHook.empty()) {
        out.toast = joinedNames(keptOwnHook) + " already has its own hook — use Copy Prompt instead.";
    } else if (firstFailure) {
        out.toast = *firstFailure;
    }
    return out;
}

std::optional<std::string> onboardingConnectToast(StudioAgent agent, const HookBridgeResult& result) {
    switch (result.kind) {
    case Kind::connected: {
        // The toast names the bare file, so a path ending in "/conf/settings.json" shows as
        // "settings.json".
        const std::string fileName = std::filesystem::path(result.path).filename().string();
        std::string text = agentDisplayName(agent);
        if (result.changed) {
            text += " connected (";
            text += fileName;
            text += result.backupSaved ? "). Backup saved." : ").";
        } else {
            text += " was already connected (";
            text += fileName;
            text += ").";
        }
        return text + connectDetailsTail(result.profilesSynced, result.allowlistUpdated, result.allowlistFailed);
    }
    case Kind::failed: return result.message;
    case Kind::disconnected:
    case Kind::malformedFile:
    case Kind::conflict:
    case Kind::cancelled: return std::nullopt; // the bridge spoke with its own alert, or the user cancelled
    }
    return std::nullopt;
}

std::string onboardingPromptCopiedToast(StudioAgent agent) {
    return "Prompt copied — paste it into " + agentDisplayName(agent);
}

std::string onboardingTestSignalToast(StudioAgent agent) {
    return "Test signal sent for " + agentDisplayName(agent) + ".";
}

} // namespace vo

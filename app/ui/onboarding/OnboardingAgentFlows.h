#pragma once
#include "app/core/Model.h"
#include "app/hooks/HookBridgeFlows.h"

#include <optional>
#include <string>
#include <vector>

// What the onboarding's agents step says and decides around its connect and prompt flows. Its toasts differ on
// purpose from the agents room's: a first-run user gets shorter words and the step moves its own selection.
namespace vo {

// The detected-tools banner over the pending tools (those connect-all will try): "Found Codex on this computer",
// "Found 5 tools on this computer"; its button "Connect" for one tool, "Connect All" otherwise.
std::string detectedToolsBannerTitle(const std::vector<StudioAgent>& pending);
std::string detectedToolsBannerButton(std::size_t pendingCount);
// The glyphs the banner shows: the first four pending tools.
std::vector<StudioAgent> detectedToolsBannerGlyphs(const std::vector<StudioAgent>& pending);

// One connect-all run: the tile to select and test (the first tool connected), and the toast, if any.
struct OnboardingConnectAllOutcome {
    std::vector<std::pair<StudioAgent, HookBridgeResult>> connected; // to record, in order
    std::optional<StudioAgent> firstConnected;
    std::optional<std::string> toast;
};
OnboardingConnectAllOutcome onboardingConnectAllOutcome(const AgentHookBridge::ConnectSummary& results);

// One tool connected from its setup panel: the toast, or none where the bridge spoke itself or nothing happened.
std::optional<std::string> onboardingConnectToast(StudioAgent agent, const HookBridgeResult& result);

// "Prompt copied — paste it into Claude Code".
std::string onboardingPromptCopiedToast(StudioAgent agent);
// "Test signal sent for Codex."
std::string onboardingTestSignalToast(StudioAgent agent);

} // namespace vo

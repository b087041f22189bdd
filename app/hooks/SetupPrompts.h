#pragma once
// The setup prompts the studio copies to the clipboard: one per built-in agent tool ("Ask Zovaz"), and the
// prompt with signal commands for a custom harness.
#include "app/hooks/EditorDeps.h"
#include "app/hooks/HookBridgeContext.h"

#include <optional>
#include <string>
#include <vector>

namespace vo::AgentHookEditors {

// The opener the copied commands and prompts name: it opens a vivadozuv:// URL through the desktop's scheme
// handler, which forwards it to the running application and returns at once.
inline constexpr const char* kPromptOpener = "xdg-open";

// The prompt names the folder the tool reads in this environment: OpenCode's under XDG_CONFIG_HOME when set.
std::string askAgentPrompt(const HookBridgeContext& ctx, StudioAgent agent);

std::string customHarnessPrompt(const std::optional<std::string>& name, const std::optional<std::string>& palette,
                                const std::optional<std::vector<std::string>>& colors);
std::string namedHarnessPrompt(const std::string& name, const std::optional<std::string>& palette,
                               const std::optional<std::vector<std::string>>& colors);
std::string genericHarnessPrompt(const std::optional<std::string>& palette,
                                 const std::optional<std::vector<std::string>>& colors);
std::string templateSignalCommand(HookAgentEvent event, const std::string& suffix);
std::optional<std::string> appearanceQuerySuffix(const std::optional<std::string>& palette,
                                                 const std::optional<std::vector<std::string>>& colors);

} // namespace vo::AgentHookEditors

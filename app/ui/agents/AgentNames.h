#pragma once
#include "app/core/Model.h"

#include <optional>
#include <string>
#include <string_view>

// How the studio's cards, toasts and panels name a built-in agent tool.
namespace vo {

// "Claude Code", "Grok Build" (for `cursor`), "Gemini CLI", ...
const std::string& agentDisplayName(StudioAgent agent);
// The short form the Ask rows use: "Claude", "Gemini", ...
const std::string& agentShortName(StudioAgent agent);
// Where the tool keeps its configuration, as the user reads it: "~/.claude", "~/.cursor or ~/.grok", ...
const std::string& agentFolderHint(StudioAgent agent);

// The tool a typed name stands for: its key, its display name or its short name in any case or spacing
// ("Claude", "claude code", "Gemini CLI", "grok_build"), else none. A name that is a built-in tool is never
// a custom harness.
std::optional<StudioAgent> builtInAgentNamed(std::string_view name);

} // namespace vo

#pragma once
#include "app/core/Model.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The agent tools the hook bridge can wire, and their keys.
namespace vo {

// Every built-in tool, in declaration order (the order the bridge lists and connects them in).
inline constexpr const std::array<StudioAgent, 7>& kHookAgents = kAllStudioAgents;

// The tool's key in hook commands, user-defaults keys and signal URLs ("claude", "cursor", ...): its raw value.
inline std::string_view hookAgentKey(StudioAgent agent) { return rawValue(agent); }

// The tool whose key is exactly `text` (case-sensitive, no trimming), or none.
inline std::optional<StudioAgent> hookAgentFromKey(std::string_view text) { return studioAgentFromRaw(text); }

} // namespace vo

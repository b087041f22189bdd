#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The agent tools the hook bridge can wire, and their keys.
//
// The enumeration itself belongs to the application's data model; until that lands this header carries the same
// seven cases in the same declaration order, so that the bridge's code only ever talks to it through the helpers
// below and switching over is a one-line change here.
namespace vo {

#ifndef VO_HAVE_CORE_STUDIO_AGENT
enum class StudioAgent { antigravity, hermes, claude, codex, cursor, gemini, opencode };
#endif

// Every built-in tool, in declaration order (the order the bridge lists and connects them in).
inline constexpr std::array<StudioAgent, 7> kHookAgents = {
    StudioAgent::antigravity, StudioAgent::hermes, StudioAgent::claude, StudioAgent::codex,
    StudioAgent::cursor,      StudioAgent::gemini, StudioAgent::opencode,
};

// The tool's key in hook commands, user-defaults keys and signal URLs ("claude", "cursor", ...).
std::string_view hookAgentKey(StudioAgent agent);

// The tool whose key is exactly `text` (case-sensitive, no trimming), or none.
std::optional<StudioAgent> hookAgentFromKey(std::string_view text);

} // namespace vo

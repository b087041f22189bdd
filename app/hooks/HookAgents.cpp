/*
 * Maps each agent tool to a fixed text key and back. The way back walks kHookAgents and compares
 * exact text against the forward mapping, so the keys are spelled out in one place.
 */
#include "app/hooks/HookAgents.h"

namespace vo {

std::string_view hookAgentKey(StudioAgent agent) {
    switch (agent) {
    case StudioAgent::antigravity: return "antigravity";
    case StudioAgent::hermes: return "hermes";
    case StudioAgent::claude: return "claude";
    case StudioAgent::codex: return "codex";
    case StudioAgent::cursor: return "cursor";
    case StudioAgent::gemini: return "gemini";
    case StudioAgent::opencode: return "opencode";
    }
    return "hermes";
}

std::optional<StudioAgent> hookAgentFromKey(std::string_view text) {
    for (StudioAgent agent : kHookAgents) {
        if (hookAgentKey(agent) == text) return agent;
    }
    return std::nullopt;
}

} // namespace vo

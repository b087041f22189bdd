#pragma once
#include "app/core/Model.h"
#include "app/ui/kit/AgentTool.h"

#include <optional>

namespace vo {

// A number QML passed that names no tool gives nothing, so that the call it came with does nothing.
inline std::optional<StudioAgent> studioAgentOf(AgentTool::Kind tool) {
    switch (tool) {
    case AgentTool::Antigravity: return StudioAgent::antigravity;
    case AgentTool::Hermes: return StudioAgent::hermes;
    case AgentTool::Claude: return StudioAgent::claude;
    case AgentTool::Codex: return StudioAgent::codex;
    case AgentTool::Cursor: return StudioAgent::cursor;
    case AgentTool::Gemini: return StudioAgent::gemini;
    case AgentTool::Opencode: return StudioAgent::opencode;
    }
    return std::nullopt;
}

inline AgentTool::Kind agentToolOf(StudioAgent agent) {
    switch (agent) {
    case StudioAgent::antigravity: return AgentTool::Antigravity;
    case StudioAgent::hermes: return AgentTool::Hermes;
    case StudioAgent::claude: return AgentTool::Claude;
    case StudioAgent::codex: return AgentTool::Codex;
    case StudioAgent::cursor: return AgentTool::Cursor;
    case StudioAgent::gemini: return AgentTool::Gemini;
    case StudioAgent::opencode: return AgentTool::Opencode;
    }
    return AgentTool::Claude;
}

} // namespace vo

#pragma once
#include "app/core/Model.h"
#include "app/ui/kit/AgentTool.h"

#include <cstddef>
#include <optional>

namespace vo {

// AgentTool lists the tools in StudioAgent's order, each named after its key (a test holds the two in step), so
// the conversion is by position. A number QML passed that names no tool gives nothing, so that the call it came
// with does nothing.
inline std::optional<StudioAgent> studioAgentOf(AgentTool::Kind tool) {
    const auto index = static_cast<std::size_t>(tool);
    if (static_cast<int>(tool) < 0 || index >= kAllStudioAgents.size()) return std::nullopt;
    return kAllStudioAgents[index];
}

inline AgentTool::Kind agentToolOf(StudioAgent agent) { return static_cast<AgentTool::Kind>(agent); }

} // namespace vo

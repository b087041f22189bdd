#pragma once
// What the configuration editors share with the rest of the bridge: the tools, hook commands, own-entry markers
// and the editor result type.
#include "app/hooks/HookAgents.h"
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"

#include <string>
#include <string_view>

namespace vo::hookdeps {

inline std::string rawValue(StudioAgent agent) { return std::string(hookAgentKey(agent)); }
inline std::string eventWord(HookAgentEvent event) { return std::string(hookEventRawValue(event)); }
inline std::string hookCommand(StudioAgent agent, HookAgentEvent event) {
    return AgentHookEditors::hookCommand(agent, event);
}
inline bool isOwnCommand(std::string_view command) { return isOwnEntryCommand(command); }

} // namespace vo::hookdeps

/*
 * Answers the store's questions about hooks by handing each one to AgentHookBridge together with a
 * context that is held by reference and so must outlive this object.
 */
#include "app/hooks/StoreHookBridge.h"

#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookGrants.h"

namespace vo {

std::vector<StudioAgent> StoreHookBridge::detectInstalledAgents()
{
    return AgentHookBridge::detectInstalledAgents(context_);
}

std::optional<std::string> StoreHookBridge::configPath(StudioAgent agent) const
{
    return AgentHookBridge::storedConfigPath(context_, agent);
}

void StoreHookBridge::forgetAgentAccess(StudioAgent agent)
{
    AgentHookBridge::forgetAgentAccess(context_, agent);
}

} // namespace vo

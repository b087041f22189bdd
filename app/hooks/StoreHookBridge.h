#pragma once
#include "app/core/StorePorts.h"
#include "app/hooks/HookBridgeContext.h"

namespace vo {

// The hook bridge as the store asks it: the installed tools, the stored configuration paths, forgetting access.
class StoreHookBridge final : public HookBridgePort {
public:
    explicit StoreHookBridge(const HookBridgeContext& context) : context_(context) {}

    std::vector<StudioAgent> detectInstalledAgents() override;
    std::optional<std::string> configPath(StudioAgent agent) const override;
    void forgetAgentAccess(StudioAgent agent) override;

private:
    const HookBridgeContext& context_;
};

} // namespace vo

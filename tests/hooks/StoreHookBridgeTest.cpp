// The hook bridge as the store sees it, over a temporary home and in-memory user defaults.
#include "app/hooks/HookGrants.h"
#include "app/hooks/StoreHookBridge.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vo;

// Only .codex exists in the temporary home, so detection yields codex alone. Finding a tool
// records no path for it: configPath stays empty until the defaults hold one.
TEST(StoreHookBridge, DetectsToolsReadsAndForgetsTheirPaths)
{
    test::TempDir home;
    std::filesystem::create_directories(home / ".codex");
    FakeUserDefaults defaults;
    HookBridgeContext ctx;
    ctx.home = home.path();
    ctx.defaults = &defaults;
    StoreHookBridge bridge(ctx);

    EXPECT_EQ(bridge.detectInstalledAgents(), std::vector<StudioAgent>{StudioAgent::codex});
    EXPECT_EQ(bridge.configPath(StudioAgent::codex), std::nullopt);
    // Set directly in the defaults after the bridge was built, so a path cached at construction
    // would fail the next check.
    defaults.setValue(AgentHookBridge::configPathKey(StudioAgent::codex), "/home/u/.codex/config.toml");
    EXPECT_EQ(bridge.configPath(StudioAgent::codex), "/home/u/.codex/config.toml");
    bridge.forgetAgentAccess(StudioAgent::codex);
    EXPECT_EQ(bridge.configPath(StudioAgent::codex), std::nullopt);
}

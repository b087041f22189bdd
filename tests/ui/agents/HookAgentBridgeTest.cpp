// The agent bridge over the real hook flows, where it reads an agent's file itself on the event loop.
#include "app/ui/agents/HookAgentBridge.h"

#include "app/hooks/HookEditing.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vo {
namespace {

namespace fs = std::filesystem;

// Whether the file holds an older tool's hook is asked while the studio draws the card: a FIFO where the settings
// file should be is not opened for reading (it would hold the studio until something writes to it).
TEST(HookAgentBridge, TheLegacyHookCheckReadsOnlyRegularFiles) {
    test::TempDir home;
    FakeUserDefaults defaults;
    HookBridgeContext ctx;
    ctx.home = home.path();
    ctx.defaults = &defaults;
    ctx.editors = &agentHookEditors();
    ctx.appBinary = "/usr/bin/vivad-ozuv";
    HookAgentBridge bridge(ctx, nullptr);

    const fs::path settings = home / ".claude" / "settings.json";
    fs::create_directories(settings.parent_path());
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    EXPECT_FALSE(bridge.legacyHookPresent(StudioAgent::claude));
    fs::remove(settings);
    test::writeFile(settings, "{}\n");
    EXPECT_FALSE(bridge.legacyHookPresent(StudioAgent::claude));
}

} // namespace
} // namespace vo

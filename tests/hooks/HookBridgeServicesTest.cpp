/*
 * Checks that the service object builds a fully populated context for the running binary, and that
 * the store port answers from whichever context it is given, combining folders on disk with stored
 * defaults.
 */
#include "app/hooks/HookBridgeServices.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookEditing.h"

#include "platform/UserHome.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(HookBridgeServices, RealContextPointsAtTheDesktopAndThisBinary) {
    HookBridgeServices services;
    const HookBridgeContext& ctx = services.context();
    EXPECT_EQ(ctx.home, toolsHomeDirectory(processEnvironment()));
    EXPECT_EQ(ctx.appBinary, std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(ctx.editors, &agentHookEditors());
    EXPECT_TRUE(ctx.defaults && ctx.alerts && ctx.folderPanel && ctx.clipboard && ctx.opener);
}

TEST(HookBridgeServices, StorePortAnswersFromTheContext) {
    test::TempDir tmp;
    FakeUserDefaults defaults;
    HookBridgeContext ctx;
    ctx.home = tmp.path();
    ctx.defaults = &defaults;
    std::filesystem::create_directories(tmp.path() / ".codex");
    defaults.values["ZudadUvizIri.configPath.codex"] = "/x/config.toml";
    defaults.values["ZudadUvizIri.bookmark.codex"] = "/x";
    ContextHookBridgePort port(ctx);
    // Detection depends on the .codex folder created above, while the path below comes from the
    // defaults and need not exist.
    EXPECT_EQ(port.detectInstalledAgents(), std::vector<StudioAgent>{StudioAgent::codex});
    EXPECT_EQ(port.configPath(StudioAgent::codex), "/x/config.toml");
    // Forgetting must remove both the stored path and the bookmark; either one left behind would
    // keep the map from being empty.
    port.forgetAgentAccess(StudioAgent::codex);
    EXPECT_TRUE(defaults.values.empty());
}

} // namespace
} // namespace vo

#include "app/hooks/HookCatalogue.h"

#include "platform/UserHome.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { ctx_.home = tmp_.path(); }
    void folder(const std::string& rel) { fs::create_directories(tmp_.path() / rel); }
    test::TempDir tmp_;
    HookBridgeContext ctx_;
};

TEST_F(Catalogue, DetectsToolsByTheirFoldersInCatalogueOrder) {
    EXPECT_TRUE(detectInstalledAgents(ctx_).empty());
    folder(".config/opencode");
    folder(".claude");
    folder(".hermes");
    folder(".gemini"); // no settings.json yet: Gemini CLI not installed
    EXPECT_EQ(detectInstalledAgents(ctx_),
              (std::vector<StudioAgent>{StudioAgent::hermes, StudioAgent::claude, StudioAgent::opencode}));
    test::writeFile(tmp_.path() / ".gemini" / "settings.json", "{}");
    folder(".gemini/config");
    EXPECT_EQ(detectInstalledAgents(ctx_),
              (std::vector<StudioAgent>{StudioAgent::antigravity, StudioAgent::hermes, StudioAgent::claude,
                                        StudioAgent::gemini, StudioAgent::opencode}));
    ctx_.environment = {{"SNAP", "/snap/vivad-ozuv/1"}};
    EXPECT_TRUE(detectInstalledAgents(ctx_).empty());
}

TEST_F(Catalogue, CursorFolderWinsOverGrok) {
    folder(".grok");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::cursor), tmp_.path() / ".grok");
    folder(".cursor");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::cursor), tmp_.path() / ".cursor");
}

TEST_F(Catalogue, LinksToFoldersCountPlainFilesDoNot) {
    test::writeFile(tmp_.path() / ".claude", "not a folder");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::claude), std::nullopt);
    folder("dotfiles/codex");
    fs::create_symlink(tmp_.path() / "dotfiles/codex", tmp_.path() / ".codex");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::codex), tmp_.path() / ".codex");
}

TEST_F(Catalogue, PathsAndNames) {
    ctx_.home = "/home/ann";
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/ann"), "~");
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/ann/.claude/settings.json"), "~/.claude/settings.json");
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/anna/notes"), "/home/anna/notes");
    EXPECT_EQ(homeRelativeURL(ctx_, ".config//opencode/"), fs::path("/home/ann/.config/opencode"));
    EXPECT_EQ(candidateFolderURLs(ctx_, StudioAgent::cursor),
              (std::vector<fs::path>{"/home/ann/.cursor", "/home/ann/.grok"}));

    const std::pair<StudioAgent, const char*> folders[] = {
        {StudioAgent::antigravity, "~/.gemini/config"}, {StudioAgent::hermes, "~/.hermes"},
        {StudioAgent::claude, "~/.claude"},             {StudioAgent::codex, "~/.codex"},
        {StudioAgent::cursor, "~/.cursor or ~/.grok"},  {StudioAgent::gemini, "~/.gemini"},
        {StudioAgent::opencode, "~/.config/opencode"},
    };
    for (const auto& [agent, text] : folders) EXPECT_EQ(AgentHookEditors::expectedFolderDisplayNames(agent), text);
    EXPECT_EQ(hookAgentDisplayName(StudioAgent::cursor), "Grok Build");
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue("claude"), StudioAgent::claude);
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue("Claude"), std::nullopt);
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue(" claude"), std::nullopt);
    for (StudioAgent agent : kHookAgents) EXPECT_EQ(resolvedAgent(agent), agent);
}

TEST(UserHome, UserDatabaseWinsUnlessEmpty) {
    EXPECT_EQ(homeFromUserDatabase("/home/ann", "/fallback"), fs::path("/home/ann"));
    EXPECT_EQ(homeFromUserDatabase("", "/fallback"), fs::path("/fallback"));
    EXPECT_EQ(homeFromUserDatabase(nullptr, "/fallback"), fs::path("/fallback"));
    EXPECT_FALSE(realHomeDirectory().empty());
}

} // namespace
} // namespace vo

/*
 * Checks how tools are found and named: from a home folder and an environment to candidate
 * folders, the detected list, display texts and finally the file an editor writes. Most tests
 * create folders in a temporary home and query the catalogue through a context; one also connects
 * and disconnects with real editors. The cases for OpenCode hold the written path, the displayed
 * path and the prompt to the same folder. The last tests cover how the home itself is chosen.
 */
#include "app/hooks/HookCatalogue.h"

#include "RealEditorsHome.h"
#include "app/hooks/HookGrants.h"
#include "app/hooks/SetupPrompts.h"

#include "platform/UserHome.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;

class Catalogue : public ::testing::Test {
protected:
    // Only the home is set; the lookups tested here work without the dialogs, defaults or editors
    // of a full context.
    void SetUp() override { ctx_.home = tmp_.path(); }
    void folder(const std::string& rel) { fs::create_directories(tmp_.path() / rel); }
    test::TempDir tmp_;
    HookBridgeContext ctx_;
};

// Folders are created as OpenCode, Claude, Hermes but reported as Hermes, Claude, OpenCode, so the
// result follows the catalogue and not the disk.
TEST_F(Catalogue, DetectsToolsByTheirFoldersInCatalogueOrder) {
    EXPECT_TRUE(detectInstalledAgents(ctx_).empty());
    folder(".config/opencode");
    folder(".claude");
    folder(".hermes");
    folder(".gemini"); // no settings.json yet: Gemini CLI not installed
    EXPECT_EQ(detectInstalledAgents(ctx_),
              (std::vector<StudioAgent>{StudioAgent::hermes, StudioAgent::claude, StudioAgent::opencode}));
    test::writeFile(tmp_.path() / ".gemini" / "settings.json", "{}");
    // Two tools share .gemini: settings.json marks Gemini, and the config subfolder marks
    // Antigravity.
    folder(".gemini/config");
    EXPECT_EQ(detectInstalledAgents(ctx_),
              (std::vector<StudioAgent>{StudioAgent::antigravity, StudioAgent::hermes, StudioAgent::claude,
                                        StudioAgent::gemini, StudioAgent::opencode}));
    // The folders are all still there, yet with SNAP set nothing is reported.
    ctx_.environment = {{"SNAP", "/snap/vivad-ozuv/1"}};
    EXPECT_TRUE(detectInstalledAgents(ctx_).empty());
}

TEST_F(Catalogue, CursorFolderWinsOverGrok) {
    folder(".grok");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::cursor), tmp_.path() / ".grok");
    // The .grok folder stays in place, so this shows precedence and not mere presence.
    folder(".cursor");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::cursor), tmp_.path() / ".cursor");
}

TEST_F(Catalogue, LinksToFoldersCountPlainFilesDoNot) {
    test::writeFile(tmp_.path() / ".claude", "not a folder");
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::claude), std::nullopt);
    folder("dotfiles/codex");
    fs::create_symlink(tmp_.path() / "dotfiles/codex", tmp_.path() / ".codex");
    // The link's own path is returned, not the dotfiles folder it leads to.
    EXPECT_EQ(configFolderURL(ctx_, StudioAgent::codex), tmp_.path() / ".codex");
}

TEST_F(Catalogue, PathsAndNames) {
    ctx_.home = "/home/ann";
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/ann"), "~");
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/ann/.claude/settings.json"), "~/.claude/settings.json");
    // "/home/ann" is a text prefix of "/home/anna", so shortening must compare whole path
    // components.
    EXPECT_EQ(abbreviatedPath(ctx_, "/home/anna/notes"), "/home/anna/notes");
    // Path equality ignores a doubled separator but not a trailing one, so the final slash has to
    // be removed for this to match.
    EXPECT_EQ(homeRelativeURL(ctx_, ".config//opencode/"), fs::path("/home/ann/.config/opencode"));
    // Candidates are only computed: nothing under this home is created, and both are still listed.
    EXPECT_EQ(candidateFolderURLs(ctx_, StudioAgent::cursor),
              (std::vector<fs::path>{"/home/ann/.cursor", "/home/ann/.grok"}));

    const std::pair<StudioAgent, const char*> folders[] = {
        {StudioAgent::antigravity, "~/.gemini/config"},
        {StudioAgent::hermes, "~/.hermes"},
        {StudioAgent::claude, "~/.claude"},
        {StudioAgent::codex, "~/.codex"},
        {StudioAgent::cursor, "~/.cursor or ~/.grok"},
        {StudioAgent::gemini, "~/.gemini"},
        {StudioAgent::opencode, "~/.config/opencode"},
    };
    for (const auto& [agent, text] : folders) EXPECT_EQ(AgentHookEditors::expectedFolderDisplayNames(agent), text);
    EXPECT_EQ(hookAgentDisplayName(StudioAgent::cursor), "Grok Build");
    // Raw names match exactly; a capital letter or a leading space gives no agent.
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue("claude"), StudioAgent::claude);
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue("Claude"), std::nullopt);
    EXPECT_EQ(AgentHookEditors::studioAgentFromRawValue(" claude"), std::nullopt);
    for (StudioAgent agent : kHookAgents) EXPECT_EQ(resolvedAgent(agent), agent);
}

TEST_F(Catalogue, OpenCodeFollowsXdgConfigHome) {
    const fs::path xdg = tmp_.path() / "elsewhere" / "config";
    fs::create_directories(xdg / "opencode");
    // An empty or relative value counts as unset, and the default folder under the home applies.
    for (const char* ignored : {"", "relative/config"}) {
        ctx_.environment = {{"XDG_CONFIG_HOME", ignored}};
        EXPECT_EQ(candidateFolderURLs(ctx_, StudioAgent::opencode),
                  std::vector<fs::path>{tmp_.path() / ".config" / "opencode"});
    }
    ctx_.environment = {{"XDG_CONFIG_HOME", xdg.string()}};
    // A usable value replaces the default folder instead of adding a second candidate.
    EXPECT_EQ(candidateFolderURLs(ctx_, StudioAgent::opencode), std::vector<fs::path>{xdg / "opencode"});
    EXPECT_EQ(detectInstalledAgents(ctx_), std::vector<StudioAgent>{StudioAgent::opencode});
    EXPECT_EQ(AgentHookEditors::expectedFolderDisplayNames(ctx_, StudioAgent::opencode), "~/elsewhere/config/opencode");
    // Only OpenCode reads XDG_CONFIG_HOME; the other tools keep their folders.
    EXPECT_EQ(candidateFolderURLs(ctx_, StudioAgent::claude), std::vector<fs::path>{tmp_.path() / ".claude"});

    // The folder under XDG_CONFIG_HOME is accepted when picked, and only with the environment that names it.
    const fs::path plugin = xdg / "opencode" / "plugins" / "vivad-ozuv-app.js";
    // Picking the folder resolves to the plugin file inside it, even though neither that file nor
    // its plugins folder exists yet.
    EXPECT_EQ(AgentHookEditors::validateSelection(xdg / "opencode", StudioAgent::opencode, &ctx_),
              HookSelection::ready(plugin, false));
    EXPECT_EQ(AgentHookEditors::validateSelection(xdg / "opencode", StudioAgent::opencode).kind,
              HookSelection::Kind::wrongFolder);
    EXPECT_EQ(AgentHookEditors::validateSelection(tmp_.path() / "other", StudioAgent::opencode, &ctx_).message,
              "Vivad Ozuv can only edit OpenCode's own configuration. Choose the ~/elsewhere/config/opencode folder, "
              "or the plugins/vivad-ozuv-app.js file inside it.");

    // Connecting and disconnecting work in that folder.
    test::RealEditorsHome home;
    home.ctx.environment = {{"XDG_CONFIG_HOME", (home.tmp.path() / "cfg").string()}};
    fs::create_directories(home.tmp.path() / "cfg" / "opencode");
    const auto connected = home.connect(StudioAgent::opencode);
    ASSERT_EQ(connected.kind, HookBridgeResult::Kind::connected);
    const fs::path written = home.tmp.path() / "cfg" / "opencode" / "plugins" / "vivad-ozuv-app.js";
    EXPECT_EQ(connected.path, written.string());
    EXPECT_TRUE(fs::exists(written));
    // Nothing may appear under the default location while the variable points elsewhere.
    EXPECT_FALSE(fs::exists(home.tmp.path() / ".config"));
    EXPECT_EQ(home.disconnect(StudioAgent::opencode).kind, HookBridgeResult::Kind::disconnected);
    EXPECT_FALSE(fs::exists(written));
}

// The folder OpenCode reads is the one the editor writes, the one the texts name and the one the prompt for the
// agent names, whatever HOME and XDG_CONFIG_HOME say. "@" stands for a temporary folder.
TEST(OpenCodeFolder, TextsNameTheFolderTheEditorWrites) {
    struct Case {
        const char* home;
        const char* xdg; // nullptr: unset
        const char* folder;
        // The path as texts show it, with "~" for the home when the folder lies inside it.
        const char* shown;
    };
    // With home "@/ann", "@/srv/config" lies outside and is shown in full. With home "@/srv/ann",
    // "@/srv/ann/xdg" lies inside and becomes "~/xdg/opencode".
    const Case cases[] = {
        {"@/ann", nullptr, "@/ann/.config/opencode", "~/.config/opencode"},
        {"@/ann", "", "@/ann/.config/opencode", "~/.config/opencode"},
        {"@/ann", "relative/config", "@/ann/.config/opencode", "~/.config/opencode"},
        {"@/ann", "@/ann/.config", "@/ann/.config/opencode", "~/.config/opencode"},
        {"@/ann", "@/ann/dotfiles/config", "@/ann/dotfiles/config/opencode", "~/dotfiles/config/opencode"},
        {"@/ann", "@/srv/config", "@/srv/config/opencode", "@/srv/config/opencode"},
        {"@/srv/ann", "@/srv/ann/xdg", "@/srv/ann/xdg/opencode", "~/xdg/opencode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home) + " " + (c.xdg ? c.xdg : "(unset)"));
        test::TempDir tmp;
        // Replaces only a leading "@", so "~/.config/opencode", "relative/config" and the empty
        // string pass through unchanged.
        const auto at = [&](const char* text) {
            std::string out = text;
            if (out.starts_with("@")) out = tmp.path().string() + out.substr(1);
            return out;
        };
        HookBridgeContext ctx;
        ctx.home = at(c.home);
        if (c.xdg) ctx.environment = {{"XDG_CONFIG_HOME", at(c.xdg)}};
        const fs::path folder = at(c.folder);
        EXPECT_EQ(candidateFolderURLs(ctx, StudioAgent::opencode), std::vector<fs::path>{folder});
        EXPECT_EQ(AgentHookEditors::expectedFolderDisplayNames(ctx, StudioAgent::opencode), at(c.shown));
        const std::string prompt = AgentHookEditors::askAgentPrompt(ctx, StudioAgent::opencode);
        // The line breaks on both sides pin the whole line, so a longer path that merely contains
        // the expected one does not match.
        EXPECT_NE(prompt.find("\nFile: " + at(c.shown) + "/plugins/vivad-ozuv-app.js\n"), std::string::npos) << prompt;
        // The editor writes where the prompt sends the agent.
        fs::create_directories(folder);
        // Only the tool's folder exists here; the target still names a file in a plugins folder
        // that has not been created.
        const auto target = expectedConfigTarget(ctx, StudioAgent::opencode, false);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->file, folder / "plugins" / "vivad-ozuv-app.js");
    }
}

TEST(UserHome, ToolsSeeTheHomeOfTheirEnvironment) {
    struct Case {
        const char* variable;
        const char* database;
        const char* expected;
    };
    // The order is an absolute $HOME, then the user database, then the fallback. "relative/home"
    // with "/home/ann" therefore gives "/home/ann", and a null database entry counts the same as
    // an empty one.
    const Case
        cases
            [] =
                {
                    {"/srv/ann", "/home/ann", "/srv/ann"}, // $HOME moved: the tools follow it
                    {"/home/ann", "/home/ann", "/home/ann"},
                    {"", "/home/ann", "/home/ann"}, // unset or empty: the user database
                    {"relative/home", "/home/ann", "/home/ann"},
                    {"", "", "/fallback"},
                    {"", nullptr, "/fallback"},
                };
    for (const auto& c : cases)
        EXPECT_EQ(homeFromEnvironment(c.variable, c.database, "/fallback"), fs::path(c.expected)) << c.variable;
    EXPECT_EQ(toolsHomeDirectory({{"HOME", "/srv/ann"}}), fs::path("/srv/ann"));
    // Without HOME in the environment the answer is the account's real home.
    EXPECT_EQ(toolsHomeDirectory({}), realHomeDirectory());
}

// This lookup takes no environment value, so a moved $HOME cannot affect it.
TEST(UserHome, UserDatabaseWinsUnlessEmpty) {
    EXPECT_EQ(homeFromUserDatabase("/home/ann", "/fallback"), fs::path("/home/ann"));
    EXPECT_EQ(homeFromUserDatabase("", "/fallback"), fs::path("/fallback"));
    EXPECT_EQ(homeFromUserDatabase(nullptr, "/fallback"), fs::path("/fallback"));
    EXPECT_FALSE(realHomeDirectory().empty());
}

} // namespace
} // namespace vo

/*
 * Checks how a folder or file picked for an agent is turned into the configuration file to edit,
 * and how that choice is remembered. The first tests feed paths to validateSelection and compare
 * either the resolved target or the refusal message. The later ones go through a
 * HookBridgeContext, whose home is a temporary folder and whose defaults are an in-memory fake, so
 * what one call saves is what the next call reads. Within a test the order of steps matters,
 * because folders, links and saved keys build up as it runs.
 */
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookGrants.h"

#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;
using AgentHookEditors::validateSelection;

class Grants : public ::testing::Test {
protected:
    // ctx_ only points at defaults_, so both must live in the same fixture; tests can then inspect
    // defaults_.values directly after a call made through ctx_.
    void SetUp() override {
        ctx_.home = tmp_.path();
        ctx_.defaults = &defaults_;
    }
    fs::path h(const std::string& rel) const { return tmp_.path() / rel; }
    void folder(const std::string& rel) { fs::create_directories(h(rel)); }
    test::TempDir tmp_;
    FakeUserDefaults defaults_;
    HookBridgeContext ctx_;
};

TEST_F(Grants, PickedFoldersNameTheToolsFile) {
    for (const char* f : {".claude", ".grok/hooks", ".cursor", ".gemini/config", ".hermes", ".config/opencode"}) {
        folder(f);
    }
    // This is the only configuration file on disk, so exists is true just for the rows that
    // resolve to it.
    test::writeFile(h(".claude/settings.json"), "{}");
    struct Case {
        StudioAgent agent;
        const char* picked;
        const char* file;
        bool exists;
    } cases[] = {
        {StudioAgent::claude, ".claude", ".claude/settings.json", true},
        {StudioAgent::claude, ".claude/", ".claude/settings.json", true},
        {StudioAgent::cursor, ".grok", ".grok/hooks/vivad-ozuv.json", false},
        {StudioAgent::cursor, ".grok/hooks", ".grok/hooks/vivad-ozuv.json", false},
        {StudioAgent::cursor, ".cursor", ".cursor/hooks.json", false},
        {StudioAgent::antigravity, ".gemini", ".gemini/config/hooks.json", false},
        {StudioAgent::antigravity, ".gemini/config", ".gemini/config/hooks.json", false},
        {StudioAgent::gemini, ".gemini", ".gemini/settings.json", false},
        {StudioAgent::hermes, ".hermes", ".hermes/config.yaml", false},
        {StudioAgent::opencode, ".config/opencode", ".config/opencode/plugins/vivad-ozuv-app.js", false},
        {StudioAgent::claude, "elsewhere/./x/../.claude", "elsewhere/.claude/settings.json", false},
    };
    // A parent and its subfolder can lead to one file: .grok and .grok/hooks both give
    // .grok/hooks/vivad-ozuv.json. The last row is accepted although nothing under elsewhere
    // exists: the dot segments are folded away, so elsewhere/./x/../.claude becomes
    // elsewhere/.claude, and its folder name is enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(validateSelection(h(c.picked), c.agent), HookSelection::ready(h(c.file), c.exists));
    }
}

TEST_F(Grants, PickedFilesPassOnlyWhereTheToolReadsThem) {
    folder(".hermes");
    test::writeFile(h(".hermes/config.yml"), "x: 1\n");
    // A picked file is kept as it is: config.yml stays the target, although picking the .hermes
    // folder without it yields config.yaml.
    EXPECT_EQ(validateSelection(h(".hermes/config.yml"), StudioAgent::hermes),
              HookSelection::ready(h(".hermes/config.yml"), true));
    EXPECT_EQ(validateSelection(h(".claude/settings.json"), StudioAgent::claude),
              HookSelection::ready(h(".claude/settings.json"), false));
    EXPECT_EQ(validateSelection(h(".grok/hooks/vivad-ozuv.json"), StudioAgent::cursor),
              HookSelection::ready(h(".grok/hooks/vivad-ozuv.json"), false));

    // Names the tool accepts, but in places it never reads them.
    const std::pair<StudioAgent, const char*> refused[] = {
        {StudioAgent::cursor, ".cursor/vivad-ozuv.json"}, {StudioAgent::cursor, ".grok/hooks.json"},
        {StudioAgent::antigravity, ".gemini/hooks.json"}, {StudioAgent::opencode, ".config/opencode/vivad-ozuv-app.js"},
        {StudioAgent::claude, "notes/settings.json"},
    };
    // The first two rows swap the names between folders: hooks.json belongs in .cursor and
    // vivad-ozuv.json in .grok/hooks, so a check of the file name alone would let both through.
    for (const auto& [agent, picked] : refused) {
        EXPECT_EQ(validateSelection(h(picked), agent),
                  HookSelection::wrongFolder(AgentHookEditors::wrongFolderMessage(agent)))
            << picked;
    }
    // A plain file where a folder is expected holds nothing.
    test::writeFile(h("x/.codex"), "file");
    EXPECT_EQ(validateSelection(h("x/.codex"), StudioAgent::codex).kind, HookSelection::Kind::wrongFolder);
}

TEST_F(Grants, OrdinaryFoldersAreRefusedByName) {
    folder("Documents");
    EXPECT_EQ(validateSelection(h("Documents"), StudioAgent::codex).message,
              "That looks like your Documents folder, which is not part of Codex. Vivad Ozuv only edits Codex's own "
              "settings so it never leaves stray files behind.\n\nChoose ~/.codex instead.");
    // Desktop is never created, so the refusal rests on the path's folder name, and a picked file
    // is judged by the folder that holds it.
    EXPECT_EQ(validateSelection(h("Desktop/settings.json"), StudioAgent::claude),
              HookSelection::wrongFolder(AgentHookEditors::protectedFolderMessage("Desktop", StudioAgent::claude)));
    // The match is case-sensitive: lower-case documents gets the general message, not the one for
    // a protected folder.
    folder("documents");
    EXPECT_EQ(validateSelection(h("documents"), StudioAgent::claude),
              HookSelection::wrongFolder(AgentHookEditors::wrongFolderMessage(StudioAgent::claude)));
    EXPECT_EQ(validateSelection(h(".codex"), StudioAgent::claude).message,
              "Vivad Ozuv can only edit Claude Code's own configuration. Choose the ~/.claude folder, or the "
              "settings.json file inside it.");
    EXPECT_EQ(AgentHookEditors::wrongFolderMessage(StudioAgent::cursor),
              "Vivad Ozuv can only edit Grok Build's own configuration. Choose the ~/.cursor or ~/.grok folder, or "
              "the hooks.json file inside it.");
}

TEST_F(Grants, ExpectedTargetFindsOrCreatesTheFolder) {
    // This must run before the creating call below: with false and no .cursor folder there is no
    // target, and nothing may be created.
    EXPECT_EQ(expectedConfigTarget(ctx_, StudioAgent::cursor, false), std::nullopt);
    EXPECT_EQ(expectedConfigTarget(ctx_, StudioAgent::cursor, true),
              (ChosenTarget{h(".cursor"), h(".cursor/hooks.json"), false}));
    EXPECT_TRUE(fs::is_directory(h(".cursor")));
    // The last field is true here and false for cursor, though neither file existed before its
    // call, so it does not simply record whether the file was already there.
    EXPECT_EQ(expectedConfigTarget(ctx_, StudioAgent::hermes, true),
              (ChosenTarget{h(".hermes"), h(".hermes/config.yaml"), true}));
    EXPECT_EQ(expectedConfigTarget(ctx_, StudioAgent::antigravity, true),
              (ChosenTarget{h(".gemini/config"), h(".gemini/config/hooks.json"), false}));
    // A regular file at .config makes it impossible to create .config/opencode; the failure comes
    // back as an empty result, not as an exception.
    test::writeFile(h(".config"), "a file where the folder should be");
    EXPECT_EQ(expectedConfigTarget(ctx_, StudioAgent::opencode, true), std::nullopt);
}

TEST_F(Grants, GrantsAndPathsLiveUnderTheirKeysUntilForgotten) {
    folder("picked/.claude");
    EXPECT_TRUE(saveFolderGrant(ctx_, StudioAgent::claude, h("picked/.claude")));
    saveConfigPath(ctx_, h("picked/.claude/settings.json"), StudioAgent::claude);
    // Each agent has its own pair of keys, ending in the agent's name, and both hold plain path
    // strings.
    EXPECT_EQ(defaults_.values.at("ZudadUvizIri.bookmark.claude"), h("picked/.claude").string());
    EXPECT_EQ(defaults_.values.at("ZudadUvizIri.configPath.claude"), h("picked/.claude/settings.json").string());
    EXPECT_EQ(resolveBookmark(ctx_, StudioAgent::claude), h("picked/.claude"));
    EXPECT_EQ(storedConfigPath(ctx_, StudioAgent::claude), h("picked/.claude/settings.json").string());

    // A grant whose folder moved is stale.
    fs::rename(h("picked"), h("moved"));
    EXPECT_EQ(resolveBookmark(ctx_, StudioAgent::claude), std::nullopt);

    // A grant of a folder that is not there yet can still be kept in its minimal form.
    EXPECT_EQ(makeFolderGrant(h("not-yet"), true), std::nullopt);
    // The flag set to true demands an existing folder; false accepts a missing one, but the path
    // must still be absolute, as the next check shows.
    EXPECT_EQ(makeFolderGrant(h("not-yet"), false), h("not-yet").string());
    EXPECT_EQ(makeFolderGrant("relative/path", false), std::nullopt);

    // Forgetting removes the grant and the configuration path together, even when the grant is
    // already stale.
    forgetAgentAccess(ctx_, StudioAgent::claude);
    EXPECT_TRUE(defaults_.values.empty());
}

TEST_F(Grants, BackupIsFoundThroughThePathTheFolderOrTheGrant) {
    EXPECT_EQ(backupFileURL(ctx_, StudioAgent::claude), std::nullopt);

    folder(".claude");
    test::writeFile(h(".claude/settings.json.vivad-ozuv.bak"), "{}");
    // With no saved path or grant, the agent's usual folder under home is searched. The backup
    // alone suffices; settings.json itself is absent.
    EXPECT_EQ(backupFileURL(ctx_, StudioAgent::claude), h(".claude/settings.json.vivad-ozuv.bak"));

    folder("dotfiles");
    test::writeFile(h("dotfiles/config.toml"), "");
    test::writeFile(h("dotfiles/config.toml.vivad-ozuv.bak"), "");
    folder("linked/.codex");
    fs::create_symlink(h("dotfiles/config.toml"), h("linked/.codex/config.toml"));
    saveConfigPath(ctx_, h("linked/.codex/config.toml"), StudioAgent::codex);
    // The saved path is a link, and the backup is looked for beside the file it points to, in
    // dotfiles, not beside the link in linked/.codex.
    EXPECT_EQ(backupFileURL(ctx_, StudioAgent::codex), h("dotfiles/config.toml.vivad-ozuv.bak"));

    // From here the context counts as sandboxed. The codex path saved above is still stored, but
    // without a folder grant it no longer leads to the backup.
    ctx_.environment = {{"FLATPAK_ID", "x"}};
    EXPECT_EQ(backupFileURL(ctx_, StudioAgent::codex), std::nullopt);
    folder("granted/.hermes");
    test::writeFile(h("granted/.hermes/config.yaml.vivad-ozuv.bak"), "");
    // Only the grant is saved for hermes, with no configuration path, so the backup's name has to
    // be derived from the granted folder.
    saveFolderGrant(ctx_, StudioAgent::hermes, h("granted/.hermes"));
    EXPECT_EQ(backupFileURL(ctx_, StudioAgent::hermes), h("granted/.hermes/config.yaml.vivad-ozuv.bak"));
}

} // namespace
} // namespace vo

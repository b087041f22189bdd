/*
 * Drives the connect, disconnect, resync and link-test flows end to end against a temporary home
 * folder, with fakes for dialogs, clipboard, stored settings, opener and file editors. A test lays
 * out files and queues the user's answers, calls a flow, then compares the reported result with
 * the files on disk, the stored paths and the calls the fakes recorded. The files are real, so
 * links, permissions and backups are exercised, while the editing rules come from a fake that
 * works on plain lines. Queued answers and choices must be in place before the flow starts,
 * because the fakes normally reply at once.
 */
#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookHelper.h"

#include "platform/fakes/FakeBackgroundOpener.h"
#include "platform/fakes/FakeDialogs.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/hooks/FakeHookEditing.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;
using test::readFile;
using test::writeFile;
using BridgeKind = HookBridgeResult::Kind;

// Gives each test a fresh home folder and fresh fakes, so nothing stored or queued carries over
// from one test to the next.
class HookFlow : public ::testing::Test {
protected:
    // The environment stays unset here, which makes the ordinary, unsandboxed flow the default.
    // Tests that want a sandbox set FLATPAK_ID or SNAP themselves.
    void SetUp() override {
        ctx_.home = tmp_.path();
        ctx_.defaults = &defaults_;
        ctx_.alerts = &alerts_;
        ctx_.folderPanel = &panel_;
        ctx_.clipboard = &clipboard_;
        ctx_.opener = &opener_;
        ctx_.editors = &editors_;
        ctx_.appBinary = "/usr/bin/vivad-ozuv";
    }

    // The argument must be relative: joining an absolute path would replace the temporary folder
    // and point at the real file system.
    fs::path h(const std::string& rel) const { return tmp_.path() / rel; }

    // Turns the callback into a return value, which works only while the flow finishes before
    // connect returns. The callback captures locals by reference, so this helper must not be used
    // with deferred answers, where a late reply would write to a dead stack frame. An empty result
    // means that nothing was reported.
    std::optional<HookBridgeResult> connectNow(StudioAgent agent, bool chooseFolder = false, bool quiet = false) {
        std::optional<HookBridgeResult> result;
        int calls = 0;
        connect(ctx_, agent, chooseFolder, quiet, [&](const HookBridgeResult& r) {
            result = r;
            ++calls;
        });
        // Zero calls are tolerated here because the caller sees them as an empty result. A second
        // report would otherwise go unnoticed, as it simply overwrites the first.
        EXPECT_LE(calls, 1);
        return result;
    }

    // Has the same restriction to immediate answers as connectNow. An empty result is a real
    // outcome here, since a disconnect that is refused or cancelled does not call back.
    std::optional<HookBridgeResult> disconnectNow(StudioAgent agent) {
        std::optional<HookBridgeResult> result;
        disconnectAgent(ctx_, agent, [&](const HookBridgeResult& r) { result = r; });
        return result;
    }

    bool hasBackup(const fs::path& file) const { return fs::exists(AgentHookEditors::backupURLFor(file)); }

    test::TempDir tmp_;
    FakeUserDefaults defaults_;
    FakeAlertPresenter alerts_;
    FakeFolderPanel panel_;
    FakeClipboard clipboard_;
    FakeBackgroundOpener opener_;
    test::FakeHookEditing editors_;
    // Holds plain addresses of the fakes above. Declared last, it is destroyed first and so never
    // outlives what it points to.
    HookBridgeContext ctx_;
};

// --- connect ---------------------------------------------------------------------------------------------------

TEST_F(HookFlow, ConnectCreatesAMissingFileWithoutBackupOrPanel) {
    fs::create_directories(h(".claude"));
    auto result = connectNow(StudioAgent::claude);
    ASSERT_TRUE(result);
    // A newly created file counts as changed, even though there was no earlier content to alter.
    EXPECT_EQ(*result, HookBridgeResult::connected(h(".claude/settings.json").string(), true, false, false, false, 0));
    // The fake editors store one command per line, so the expected text is not JSON in spite of
    // the file name.
    EXPECT_EQ(readFile(h(".claude/settings.json")), "~/.vivad-ozuv/hook claude done\n");
    // A backup preserves earlier content, and a file that did not exist has none.
    EXPECT_FALSE(hasBackup(h(".claude/settings.json")));
    EXPECT_TRUE(fs::exists(h(".vivad-ozuv/hook")));
    EXPECT_TRUE(panel_.requests.empty());
    EXPECT_TRUE(alerts_.shown.empty());
    // The file is remembered as the connect's own, so that its disconnect can leave the folder as it was.
    EXPECT_EQ(defaults_.values, (std::map<std::string, std::string>{
                                    {"ZudadUvizIri.configPath.claude", h(".claude/settings.json").string()},
                                    {"ZudadUvizIri.createdConfig.claude", h(".claude/settings.json").string()}}));
}

TEST_F(HookFlow, ConnectKeepsACurrentFileAndBacksUpAChangedOne) {
    fs::create_directories(h(".codex"));
    writeFile(h(".codex/config.toml"), "model = \"o3\"\n~/.vivad-ozuv/hook codex done\n");
    auto result = connectNow(StudioAgent::codex);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::connected);
    // The command line is already present, so the file is neither written nor backed up. The path
    // is still stored below, because finding the hook in place also counts as being connected.
    EXPECT_FALSE(result->changed);
    EXPECT_FALSE(hasBackup(h(".codex/config.toml")));
    EXPECT_TRUE(defaults_.values.count("ZudadUvizIri.configPath.codex"));

    // Replaces the current file with one that lacks the hook and still calls the old tool, so the
    // second connect has to write and also report the old tool.
    const std::string original = "model = \"o3\"\nnotify = [\"vivad-ozuv notify\"]\n";
    writeFile(h(".codex/config.toml"), original);
    result = connectNow(StudioAgent::codex);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->changed);
    EXPECT_TRUE(result->legacyCLIDetected);
    EXPECT_EQ(readFile(AgentHookEditors::backupURLFor(h(".codex/config.toml"))), original);
}

// Tries the same missing folder three times: quietly, then with a refusal, then with consent. Each
// answer is the index of a button, so 1 is Cancel and 0 is Create & Connect. The order matters,
// because the last step creates the folder that the first two need to be absent.
TEST_F(HookFlow, MissingFolderIsCancelledQuietlyOrCreatedWhenTheUserAgrees) {
    EXPECT_EQ(connectNow(StudioAgent::cursor, false, true), HookBridgeResult::cancelled());
    EXPECT_TRUE(alerts_.shown.empty());

    alerts_.answers = {1};
    EXPECT_EQ(connectNow(StudioAgent::cursor), HookBridgeResult::cancelled());
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_EQ(alerts_.shown[0],
              (AlertRequest{AlertRequest::Style::informational,
                            "Grok Build folder not found",
                            "Vivad Ozuv did not find ~/.cursor yet. Create it and install the hook anyway?",
                            {"Create & Connect", "Cancel"}}));
    // Asking must come before creating: a refusal may not leave an empty folder behind, which
    // would make the agent look installed next time.
    EXPECT_FALSE(fs::exists(h(".cursor")));

    alerts_.answers = {0};
    auto result = connectNow(StudioAgent::cursor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::connected);
    EXPECT_EQ(result->path, h(".cursor/hooks.json").string());
    EXPECT_EQ(readFile(h(".cursor/hooks.json")), "~/.vivad-ozuv/hook cursor done\n");
}

TEST_F(HookFlow, ChooseFolderShowsThePanelGrantsTheFolderAndAsksAgainAfterAWrongPick) {
    fs::create_directories(h("Documents"));
    fs::create_directories(h("sync/.claude"));
    // The choices are used up in order, one for each time the panel opens. Documents is refused
    // because it is not a .claude folder, while sync/.claude is accepted although it lies outside
    // the usual place.
    panel_.choices = {FolderPanelChoice{h("Documents"), false}, FolderPanelChoice{h("sync/.claude"), false}};
    alerts_.answers = {0}; // "Choose Again"
    auto result = connectNow(StudioAgent::claude, /*chooseFolder=*/true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::connected);
    EXPECT_EQ(result->path, h("sync/.claude/settings.json").string());

    ASSERT_EQ(panel_.requests.size(), 2u);
    const FolderPanelRequest expected{"Connect Claude Code",
                                      "Choose the ~/.claude folder. Vivad Ozuv saves a backup before making any "
                                      "changes.",
                                      "Allow & Connect",
                                      h(".claude"),
                                      std::nullopt,
                                      true};
    EXPECT_EQ(panel_.requests[0], expected);
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_EQ(alerts_.shown[0].style, AlertRequest::Style::warning);
    EXPECT_EQ(alerts_.shown[0].messageText, "That is not Claude Code's folder");
    EXPECT_EQ(alerts_.shown[0].buttons, (std::vector<std::string>{"Choose Again", "Cancel"}));
    // The grant is stored for the folder the user picked, not for the settings file inside it. The
    // rejected Documents folder must not end up here.
    EXPECT_EQ(defaults_.values.at("ZudadUvizIri.bookmark.claude"), h("sync/.claude").string());

    // Cancelling after a wrong pick ends the flow.
    panel_.choices = {FolderPanelChoice{h("Documents"), false}};
    alerts_.answers = {1};
    EXPECT_EQ(connectNow(StudioAgent::claude, true), HookBridgeResult::cancelled());
    // And so does cancelling the panel.
    EXPECT_EQ(connectNow(StudioAgent::claude, true), HookBridgeResult::cancelled());
}

// No folder choice is requested in the call, yet the panel must still appear, because in a sandbox
// access to the folder has to come from the user. The existing .gemini folder in the home does not
// replace that grant.
TEST_F(HookFlow, SandboxedConnectAlwaysUsesThePanelAndNeverInstallsTheHelper) {
    ctx_.environment = {{"FLATPAK_ID", "org.example.VivadOzuv"}};
    fs::create_directories(h(".gemini"));
    writeFile(h(".gemini/settings.json"), "{}\n");
    panel_.choices = {FolderPanelChoice{h(".gemini"), false}};
    auto result = connectNow(StudioAgent::gemini);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::connected);
    EXPECT_EQ(panel_.requests.size(), 1u);
    // Checks the whole helper folder and not just the script, so even an empty leftover directory
    // would fail.
    EXPECT_FALSE(fs::exists(h(".vivad-ozuv")));
    EXPECT_EQ(defaults_.values.at("ZudadUvizIri.bookmark.gemini"), h(".gemini").string());
    // Spells the backup name out instead of asking backupURLFor, so a change of the suffix shows
    // up here. Backups already on users' disks depend on that name.
    EXPECT_EQ(readFile(h(".gemini/settings.json.vivad-ozuv.bak")), "{}\n");
}

// Runs each refusal twice, first quietly and then with the user present. Both runs must return the
// same kind; only the second may touch the clipboard or show an alert.
TEST_F(HookFlow, RefusedFilesPutThePromptOnTheClipboardOnlyWhenTheUserIsThere) {
    fs::create_directories(h(".claude"));
    writeFile(h(".claude/settings.json"), "{ not json");
    struct Case {
        HookEditResult outcome;
        BridgeKind kind;
        const char* title;
        const char* tail;
    } cases[] = {
        {HookEditResult::malformed("Claude Code's settings.json is not valid JSON."), BridgeKind::malformedFile,
         "Nothing was changed",
         "\n\nThe Ask Zovaz prompt is on your clipboard — paste it into Claude Code to wire it by hand."},
        {HookEditResult::conflict("A foreign hook is in the way."), BridgeKind::conflict,
         "Claude Code already has its own hook",
         "\n\nThe Ask Zovaz prompt is on your clipboard so nothing has to be overwritten."},
    };
    for (const auto& c : cases) {
        editors_.forcedApply = c.outcome;
        // The fixture lives through the whole loop, so the alert list and clipboard are emptied
        // for each case. Otherwise the first case's prompt would make the quiet run of the second
        // one fail.
        alerts_.shown.clear();
        clipboard_.text.reset();

        auto quiet = connectNow(StudioAgent::claude, false, true);
        ASSERT_TRUE(quiet);
        // The result carries the editor's text alone. The sentence about the clipboard is added
        // only to the alert, since in a quiet run it would not be true.
        EXPECT_EQ(*quiet, HookBridgeResult::withMessage(c.kind, c.outcome.text));
        EXPECT_FALSE(clipboard_.text);
        EXPECT_TRUE(alerts_.shown.empty());

        auto loud = connectNow(StudioAgent::claude);
        ASSERT_TRUE(loud);
        EXPECT_EQ(loud->kind, c.kind);
        EXPECT_EQ(clipboard_.text, "prompt for claude");
        ASSERT_EQ(alerts_.shown.size(), 1u);
        EXPECT_EQ(alerts_.shown[0].messageText, c.title);
        EXPECT_EQ(alerts_.shown[0].informativeText, c.outcome.text + c.tail);
    }
    // Checked after the loop, so it covers all four runs: a refusal leaves the bytes alone, makes
    // no backup and does not record the agent as connected.
    EXPECT_EQ(readFile(h(".claude/settings.json")), "{ not json");
    EXPECT_FALSE(hasBackup(h(".claude/settings.json")));
    EXPECT_FALSE(defaults_.values.count("ZudadUvizIri.configPath.claude"));
}

TEST_F(HookFlow, FileErrorsBecomeFailedResultsAndNothingIsSaved) {
    fs::create_directories(h(".hermes"));
    // The byte E9 is an accented letter in Latin-1 but an incomplete sequence in UTF-8, so
    // decoding fails before an editor sees the text.
    writeFile(h(".hermes/config.yaml"), "name: caf\xE9\n");
    auto result = connectNow(StudioAgent::hermes);
    EXPECT_EQ(result, HookBridgeResult::failed("Vivad Ozuv could not read the Hermes file config.yaml: it is not "
                                               "UTF-8 text. Nothing was changed."));
    // The allowlist and the profiles come after the main file. If they were changed first, a
    // failed connect would leave Hermes half wired.
    EXPECT_FALSE(editors_.called("allowlist"));
    EXPECT_FALSE(editors_.called("profiles"));
    EXPECT_TRUE(defaults_.values.empty());

    // Deleting the file is an outcome meant for removal. When an editor returns it for a connect,
    // the flow has to report a failure instead of carrying it out.
    editors_.forcedApply = HookEditResult::deleteFile();
    fs::create_directories(h(".codex"));
    EXPECT_EQ(connectNow(StudioAgent::codex), HookBridgeResult::failed("Vivad Ozuv could not install the Codex hook."));
}

TEST_F(HookFlow, AFailedHelperInstallIsReportedInsteadOfAConnectionToAMissingScript) {
    fs::create_directories(h(".claude"));
    fs::create_directories(h(".config/opencode"));
    // A plain file with this name prevents the folder from being created, and so the script inside
    // it. This makes the install fail without relying on permissions, which would not stop a test
    // run as root.
    writeFile(h(".vivad-ozuv"), "a file where the helper's folder belongs");
    auto result = connectNow(StudioAgent::claude);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::failed);
    // Only the path is required in the message, so the rest of the wording can change freely.
    EXPECT_NE(result->message.find("~/.vivad-ozuv/hook"), std::string::npos);
    // Shows the order of the steps: the helper is installed before the configuration is written,
    // so no agent is left calling a script that does not exist.
    EXPECT_FALSE(fs::exists(h(".claude/settings.json")));

    // OpenCode's plug-in opens its URLs itself and needs no helper.
    result = connectNow(StudioAgent::opencode);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::connected);
}

TEST_F(HookFlow, HermesMergesAllowlistAndProfileOutcomes) {
    fs::create_directories(h(".hermes"));
    // The main file is already current, so the changed flag expected below can come only from the
    // allowlist and the profiles.
    writeFile(h(".hermes/config.yaml"), "~/.vivad-ozuv/hook hermes done\n");
    // The two fake results each contain one true flag, and the merged result must show both an
    // update and a failure. Letting one result overwrite the other would lose one of them. The
    // leading 2 comes back as the last value of the connected result.
    editors_.profilesResult = {2, 1, false, true};
    editors_.allowlistResult = {true, false};
    alerts_.answers = {0};
    auto result = connectNow(StudioAgent::hermes);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, HookBridgeResult::connected(h(".hermes/config.yaml").string(), /*changed=*/true,
                                                   /*allowlistUpdated=*/true, false, /*allowlistFailed=*/true, 2));
    EXPECT_TRUE(editors_.called("allowlist add " + h(".hermes").string()));
    EXPECT_TRUE(editors_.called("profiles apply " + h(".hermes").string() + " +allowlist"));
    ASSERT_EQ(alerts_.shown.size(), 1u);
    // The agent counts as connected even though part of the allowlist work failed. The user is
    // told through an alert, not through a failed result.
    EXPECT_EQ(alerts_.shown[0].messageText, "Hermes is wired, but its allowlist was not updated");

    // The panel's checkbox switched off: no allowlist in the chosen folder, profiles without approvals.
    editors_.calls.clear();
    editors_.profilesResult = {};
    panel_.choices = {FolderPanelChoice{h(".hermes"), false}};
    result = connectNow(StudioAgent::hermes, true);
    ASSERT_TRUE(result);
    // The fake allowlist result from the first half is still set to report an update. An unchanged
    // result therefore also shows that the allowlist was not consulted.
    EXPECT_FALSE(result->changed);
    EXPECT_FALSE(editors_.called("allowlist"));
    EXPECT_TRUE(editors_.called("profiles apply " + h(".hermes").string()));
    // Rules out the form with approvals separately, because the profiles must follow the same
    // checkbox as the main folder.
    EXPECT_FALSE(editors_.called("profiles apply " + h(".hermes").string() + " +allowlist"));
    ASSERT_FALSE(panel_.requests.empty());
    EXPECT_EQ(panel_.requests.back().checkboxTitle,
              "Also approve Vivad Ozuv in shell-hooks-allowlist.json (for gateway sessions)");
}

TEST_F(HookFlow, ConnectWaitsForTheUserWithoutBlocking) {
    fs::create_directories(h(".claude"));
    writeFile(h(".claude/settings.json"), "x\n");
    editors_.forcedApply = HookEditResult::malformed("bad");
    alerts_.deferAnswers = true;
    // Declared in the test itself and not in a helper, because the callback writes to it after the
    // connect call has returned.
    std::optional<HookBridgeResult> result;
    connectAgentWithFeedback(ctx_, StudioAgent::claude, false, [&](const HookBridgeResult& r) { result = r; });
    EXPECT_FALSE(result); // returned while the alert is up
    // Delivers the held answer, which runs the rest of the flow and the callback before the next
    // line reads the result.
    EXPECT_TRUE(alerts_.answerPending());
    EXPECT_EQ(result, HookBridgeResult::malformedFile("bad"));
}

// Four agents have folders, and codex is left out because it is passed as already connected, which
// leaves three. The unknown key custom-harness is ignored instead of stopping the run. Agents
// without a folder are not offered, so no alert asks to create one.
TEST_F(HookFlow, ConnectDetectedAgentsSkipsConnectedOnesInCatalogueOrder) {
    for (const char* f : {".claude", ".codex", ".hermes", ".config/opencode"}) fs::create_directories(h(f));
    std::optional<ConnectSummary> summary;
    connectDetectedAgents(ctx_, {"codex", "custom-harness"}, [&](const ConnectSummary& s) { summary = s; });
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->size(), 3u);
    EXPECT_EQ((*summary)[0].first, StudioAgent::hermes);
    EXPECT_EQ((*summary)[1].first, StudioAgent::claude);
    EXPECT_EQ((*summary)[2].first, StudioAgent::opencode);
    for (const auto& [agent, result] : *summary) EXPECT_EQ(result.kind, BridgeKind::connected);
    EXPECT_FALSE(fs::exists(h(".codex/config.toml")));
    EXPECT_TRUE(alerts_.shown.empty());

    // In a sandbox each connect would need the folder panel, and a batch run must not open a
    // series of them. The callback still runs, with an empty summary, so a caller waiting for it
    // is not left hanging.
    ctx_.environment = {{"SNAP", "/snap/x"}};
    summary.reset();
    connectDetectedAgents(ctx_, {}, [&](const ConnectSummary& s) { summary = s; });
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->empty());
    EXPECT_TRUE(panel_.requests.empty());
}

// --- disconnect ------------------------------------------------------------------------------------------------

TEST_F(HookFlow, ConnectThenDisconnectRestoresTheUsersContent) {
    // The settings file is a link into a separate folder, as people who keep their configuration
    // in one place have it. Writing has to go through the link: replacing it with a regular file
    // would cut the user's copy off from the agent.
    fs::create_directories(h("dotfiles"));
    fs::create_directories(h(".claude"));
    const std::string original = "{\"model\": \"opus\"}\nkeep this\n";
    writeFile(h("dotfiles/claude.json"), original);
    ::chmod(h("dotfiles/claude.json").c_str(), 0600);
    fs::create_symlink(h("dotfiles/claude.json"), h(".claude/settings.json"));

    ASSERT_EQ(connectNow(StudioAgent::claude)->kind, BridgeKind::connected);
    EXPECT_NE(readFile(h("dotfiles/claude.json")), original);
    auto result = disconnectNow(StudioAgent::claude);
    EXPECT_EQ(result, HookBridgeResult::disconnected(h(".claude/settings.json").string()));
    EXPECT_EQ(readFile(h("dotfiles/claude.json")), original);
    EXPECT_TRUE(fs::is_symlink(h(".claude/settings.json")));
    // The target was made readable and writable by its owner only. A rewrite that creates a new
    // file with default permissions would open private settings to other users.
    EXPECT_EQ(fs::status(h("dotfiles/claude.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The backup lies beside the link's target and is named after it. It still holds the content
    // from before the connect, so the disconnect has not replaced it with the version that
    // contains the hook.
    EXPECT_EQ(readFile(h("dotfiles/claude.json.vivad-ozuv.bak")), original);
    // Covers all stored keys at once, so a successful disconnect must forget the path and anything
    // else that the connect saved.
    EXPECT_TRUE(defaults_.values.empty());
}

// The configuration is gone, but approvals and profile hooks live in other files and would stay
// behind if the flow stopped early. The main editor is not called, since there is no text to edit,
// and the result names the path where the file would have been.
TEST_F(HookFlow, DisconnectOfAMissingFileStillCleansUpHermes) {
    fs::create_directories(h(".hermes"));
    auto result = disconnectNow(StudioAgent::hermes);
    EXPECT_EQ(result, HookBridgeResult::disconnected(h(".hermes/config.yaml").string()));
    EXPECT_TRUE(editors_.called("allowlist remove " + h(".hermes").string()));
    EXPECT_TRUE(editors_.called("profiles remove " + h(".hermes").string()));
    EXPECT_FALSE(editors_.called("remove hermes"));
}

// The plug-in file belongs to the application as a whole, so nothing of the user's is left to keep
// or back up. Removing only its content would leave an empty plug-in for the agent to load.
TEST_F(HookFlow, OpenCodePluginIsDeletedWithoutBackup) {
    fs::create_directories(h(".config/opencode/plugins"));
    writeFile(h(".config/opencode/plugins/vivad-ozuv-app.js"), "open('vivadozuv://signal')\n");
    auto result = disconnectNow(StudioAgent::opencode);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::disconnected);
    EXPECT_FALSE(fs::exists(h(".config/opencode/plugins/vivad-ozuv-app.js")));
    EXPECT_FALSE(hasBackup(h(".config/opencode/plugins/vivad-ozuv-app.js")));
}

TEST_F(HookFlow, RefusedRemovalTellsTheUserAndKeepsTheConnection) {
    fs::create_directories(h(".codex"));
    writeFile(h(".codex/config.toml"), "x\n");
    // Stored by hand to stand for an earlier connect, so the loop can check that a refusal does
    // not forget it.
    defaults_.values["ZudadUvizIri.configPath.codex"] = h(".codex/config.toml").string();
    const std::pair<HookEditResult, const char*> cases[] = {
        {HookEditResult::malformed("cannot parse"), "Nothing was changed"},
        {HookEditResult::conflict("foreign plug-in"), "Nothing was removed"},
    };
    for (const auto& [outcome, title] : cases) {
        editors_.forcedRemove = outcome;
        alerts_.shown.clear();
        bool reported = false;
        disconnectAgent(ctx_, StudioAgent::codex, [&](const HookBridgeResult&) { reported = true; });
        // A refusal is explained in an alert and does not reach the callback. Callers must not
        // wait for a result to know that the flow is over.
        EXPECT_FALSE(reported);
        ASSERT_EQ(alerts_.shown.size(), 1u);
        EXPECT_EQ(alerts_.shown[0], (AlertRequest{AlertRequest::Style::informational, title, outcome.text, {"OK"}}));
        EXPECT_TRUE(defaults_.values.count("ZudadUvizIri.configPath.codex"));
    }
}

TEST_F(HookFlow, FailedDisconnectKeepsTheStoredAccess) {
    // The configuration is a link to a file whose backup name is too long to exist: no backup, so no write.
    const std::string longName(230, 'x');
    fs::create_directories(h(".claude"));
    writeFile(h(longName), "~/.vivad-ozuv/hook claude done\n");
    fs::create_symlink(h(longName), h(".claude/settings.json"));
    defaults_.values["ZudadUvizIri.configPath.claude"] = h(".claude/settings.json").string();
    auto result = disconnectNow(StudioAgent::claude);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, BridgeKind::failed);
    // The message names the link's target and not settings.json, because the backup is placed
    // beside the real file.
    EXPECT_EQ(result->message, "Vivad Ozuv could not write " + longName +
                                   ".vivad-ozuv.bak. Check that the folder is available and try again.");
    EXPECT_EQ(readFile(h(longName)), "~/.vivad-ozuv/hook claude done\n");
    EXPECT_TRUE(defaults_.values.count("ZudadUvizIri.configPath.claude"));
}

TEST_F(HookFlow, SandboxedDisconnectUsesTheGrantOrAsks) {
    ctx_.environment = {{"FLATPAK_ID", "x"}};
    fs::create_directories(h("granted/.codex"));
    writeFile(h("granted/.codex/config.toml"), "a\n~/.vivad-ozuv/hook codex done\n");
    // The stored grant points outside the usual location. The disconnect must edit the file there
    // and report that path, without opening the panel.
    defaults_.values["ZudadUvizIri.bookmark.codex"] = h("granted/.codex").string();
    EXPECT_EQ(disconnectNow(StudioAgent::codex),
              HookBridgeResult::disconnected(h("granted/.codex/config.toml").string()));
    EXPECT_EQ(readFile(h("granted/.codex/config.toml")), "a\n");
    EXPECT_TRUE(panel_.requests.empty());

    // The first disconnect also dropped the grant, so the same call now has to ask. No choice is
    // queued, so the panel is cancelled and the callback stays silent.
    bool reported = false;
    disconnectAgent(ctx_, StudioAgent::codex, [&](const HookBridgeResult&) { reported = true; });
    EXPECT_EQ(panel_.requests.size(), 1u);
    EXPECT_FALSE(reported);
}

// --- resync ----------------------------------------------------------------------------------------------------

TEST_F(HookFlow, ResyncRewritesOnlyFilesThatCarryOurEntry) {
    fs::create_directories(h(".claude"));
    fs::create_directories(h(".codex"));
    fs::create_directories(h(".gemini"));
    // Sets up the three states a connected agent can be in: an entry with an outdated path and
    // event word, a file from which the user removed the hook, and an entry that is already
    // current. Only the first may be rewritten. Adding the hook to the second would undo the
    // user's decision.
    writeFile(h(".claude/settings.json"), "user\n/old/path/.vivad-ozuv/hook claude stop\n");
    writeFile(h(".codex/config.toml"), "hook removed by hand\n");
    writeFile(h(".gemini/settings.json"), "~/.vivad-ozuv/hook gemini done\n");
    // The key my-harness matches no known agent and has to be passed over without affecting the
    // others.
    resyncConnectedHooks(ctx_, {"claude", "codex", "gemini", "my-harness"});
    EXPECT_EQ(readFile(h(".claude/settings.json")), "user\n~/.vivad-ozuv/hook claude done\n");
    EXPECT_EQ(readFile(h(".claude/settings.json.vivad-ozuv.bak")), "user\n/old/path/.vivad-ozuv/hook claude stop\n");
    EXPECT_EQ(readFile(h(".codex/config.toml")), "hook removed by hand\n");
    // The text would be the same whether or not the file was rewritten, so the missing backup is
    // what shows that it was left alone.
    EXPECT_FALSE(hasBackup(h(".gemini/settings.json")));
    EXPECT_TRUE(fs::exists(h(".vivad-ozuv/hook")));
    EXPECT_TRUE(alerts_.shown.empty());
}

// Uses one outdated file for two obstacles in turn. The sandbox run must not create the helper
// folder, which the second half relies on when it puts a plain file in that place. Without a
// helper the entry stays outdated, because the new command would point to nothing.
TEST_F(HookFlow, ResyncDoesNothingInASandboxOrWithoutTheHelper) {
    fs::create_directories(h(".claude"));
    const std::string stale = "/old/.vivad-ozuv/hook claude x\n";
    writeFile(h(".claude/settings.json"), stale);
    ctx_.environment = {{"FLATPAK_ID", "x"}};
    resyncConnectedHooks(ctx_, {"claude"});
    EXPECT_FALSE(fs::exists(h(".vivad-ozuv")));
    ctx_.environment.clear();
    writeFile(h(".vivad-ozuv"), "in the way");
    resyncConnectedHooks(ctx_, {"claude"});
    EXPECT_EQ(readFile(h(".claude/settings.json")), stale);
}

TEST_F(HookFlow, ResyncFallsBackFromAStalePathAndNeverWritesWithoutABackup) {
    // A stored path that no longer validates falls back to the folder on disk.
    fs::create_directories(h(".claude"));
    writeFile(h(".claude/settings.json"), "/old/.vivad-ozuv/hook claude x\n");
    // The file name is right but the folder is not .claude, so the stored path is rejected and the
    // one in the home folder is used.
    defaults_.values["ZudadUvizIri.configPath.claude"] = h("Documents/settings.json").string();
    // A linked file whose backup cannot be made stays as it is.
    const std::string longName(230, 'y');
    fs::create_directories(h(".codex"));
    writeFile(h(longName), "/old/.vivad-ozuv/hook codex x\n");
    fs::create_symlink(h(longName), h(".codex/config.toml"));
    resyncConnectedHooks(ctx_, {"claude", "codex", "antigravity"});
    EXPECT_EQ(readFile(h(".claude/settings.json")), "~/.vivad-ozuv/hook claude done\n");
    EXPECT_EQ(readFile(h(longName)), "/old/.vivad-ozuv/hook codex x\n");
}

// The cursor agent also covers Grok, whose old hooks.json may contain other people's hooks. The
// entry moves to a file of its own, the stored path follows it, and only the application's line
// leaves the old file. The foreign line has to survive both there and in the backup.
TEST_F(HookFlow, ResyncMovesGrokHooksOutOfTheSharedLegacyFile) {
    fs::create_directories(h(".grok"));
    writeFile(h(".grok/hooks.json"), "foreign hook\n~/.vivad-ozuv/hook cursor done\n");
    resyncConnectedHooks(ctx_, {"cursor"});
    EXPECT_EQ(readFile(h(".grok/hooks/vivad-ozuv.json")), "~/.vivad-ozuv/hook cursor done\n");
    EXPECT_EQ(defaults_.values.at("ZudadUvizIri.configPath.cursor"), h(".grok/hooks/vivad-ozuv.json").string());
    EXPECT_EQ(readFile(h(".grok/hooks.json")), "foreign hook\n");
    EXPECT_EQ(readFile(h(".grok/hooks.json.vivad-ozuv.bak")), "foreign hook\n~/.vivad-ozuv/hook cursor done\n");

    // With the new file present the legacy file is left alone.
    writeFile(h(".grok/hooks.json"), "~/.vivad-ozuv/hook cursor done\n");
    resyncConnectedHooks(ctx_, {"cursor"});
    EXPECT_EQ(readFile(h(".grok/hooks.json")), "~/.vivad-ozuv/hook cursor done\n");
}

// The profiles cover the ways a configuration can be found: alpha has only config.yml, beta has
// both spellings, and gamma has no entry of ours. In beta config.yaml is used and config.yml is
// left untouched.
TEST_F(HookFlow, ResyncWalksHermesProfilesThatCarryOurEntry) {
    fs::create_directories(h(".hermes/profiles/alpha"));
    fs::create_directories(h(".hermes/profiles/beta"));
    fs::create_directories(h(".hermes/profiles/gamma"));
    writeFile(h(".hermes/config.yaml"), "~/.vivad-ozuv/hook hermes done\n");
    writeFile(h(".hermes/profiles/alpha/config.yml"), "/old/.vivad-ozuv/hook hermes x\n");
    writeFile(h(".hermes/profiles/beta/config.yaml"), "/old/.vivad-ozuv/hook hermes x\n");
    writeFile(h(".hermes/profiles/beta/config.yml"), "untouched\n");
    writeFile(h(".hermes/profiles/gamma/config.yaml"), "no hook of ours\n");
    resyncConnectedHooks(ctx_, {"hermes"});
    EXPECT_EQ(readFile(h(".hermes/profiles/alpha/config.yml")), "~/.vivad-ozuv/hook hermes done\n");
    EXPECT_EQ(readFile(h(".hermes/profiles/beta/config.yaml")), "~/.vivad-ozuv/hook hermes done\n");
    EXPECT_EQ(readFile(h(".hermes/profiles/beta/config.yml")), "untouched\n");
    EXPECT_EQ(readFile(h(".hermes/profiles/gamma/config.yaml")), "no hook of ours\n");
    // The main configuration is already current, yet its allowlist is still refreshed. A resync
    // cannot treat an unchanged file as proof that the approvals are up to date.
    EXPECT_TRUE(editors_.called("allowlist add " + h(".hermes").string()));
    EXPECT_TRUE(editors_.called("allowlist add " + h(".hermes/profiles/alpha").string()));
    EXPECT_TRUE(editors_.called("allowlist add " + h(".hermes/profiles/beta").string()));
    // A profile without the hook must not gain an approval for it either.
    EXPECT_FALSE(editors_.called("allowlist add " + h(".hermes/profiles/gamma").string()));
}

// --- link test -------------------------------------------------------------------------------------------------

TEST_F(HookFlow, LinkTestOpensTheDoneSignalAndReportsWhetherTheOpenerStarted) {
    for (StudioAgent agent : kHookAgents) {
        // Starts empty for each agent, so a callback that is never called differs from one that
        // reports false.
        std::optional<bool> started;
        testLink(ctx_, agent, [&](bool ok) { started = ok; });
        EXPECT_EQ(started, true);
        EXPECT_EQ(opener_.opened.back(),
                  "vivadozuv://signal?agent=" + std::string(hookAgentKey(agent)) + "&event=done");
    }
    // The URL can be built without a context, and it must match what the opener was given in the
    // loop.
    EXPECT_EQ(testSignalURL(StudioAgent::cursor), "vivadozuv://signal?agent=cursor&event=done");

    // Makes the opener refuse to start. The completion must still run and pass on false, or the
    // user would get no answer to the test.
    opener_.starts = false;
    std::optional<bool> started;
    openTestSignalWithCompletion(ctx_, StudioAgent::claude, [&](bool ok) { started = ok; });
    EXPECT_EQ(started, false);
    // The room and onboarding variants take no completion, so the recorded URL is the only sign
    // that they ran. The opener still refuses to start here and records the request all the same.
    // Only the last URL is compared, which is the one from onboarding.
    testLinkFromRoom(ctx_, StudioAgent::hermes);
    testLinkFromOnboarding(ctx_, StudioAgent::gemini);
    EXPECT_EQ(opener_.opened.back(), "vivadozuv://signal?agent=gemini&event=done");
}

} // namespace
} // namespace vo

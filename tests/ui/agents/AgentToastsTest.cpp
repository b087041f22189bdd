/*
 * Checks the short messages shown after connecting, syncing, copying or removing an agent, along
 * with the choice of agents for a bulk connect. The functions under test take plain results,
 * counts or flags and return finished text, so the tests build those inputs by hand and need no
 * real hook files. Where several outcomes meet in one message, the cases settle which one leads,
 * which is appended and which is left out.
 */
#include "app/ui/agents/AgentToasts.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using R = HookBridgeResult;

// Runs all 48 combinations against a sentence assembled in a fixed order: head, profile count,
// allowlist updated, approval needed. Each added part brings its own leading space. Accepted,
// changed, 2 profiles and updated give the connected head, then " 2 profiles synced." and "
// Gateway allowlist updated." The last two flags are independent, so both sentences can appear
// together.
TEST(LinkOpenToast, AcceptedChangedProfilesAndFlagsComposeInOrder) {
    // When the link was not accepted, changed makes no difference, so both entries of the first
    // row hold the same text.
    const char* heads[2][2] = {
        // [accepted][changed]
        {"Hermes connected to config.yaml. Use Test Glow from this card's menu to see it.",
         "Hermes connected to config.yaml. Use Test Glow from this card's menu to see it."},
        {"Hermes was already connected · link accepted by the desktop.",
         "Hermes connected · link accepted by the desktop."},
    };
    const char* profileSuffix[] = {"", " 1 profile synced.", " 2 profiles synced."};
    for (int accepted = 0; accepted < 2; ++accepted) {
        for (int changed = 0; changed < 2; ++changed) {
            for (int profiles = 0; profiles <= 2; ++profiles) {
                for (int updated = 0; updated < 2; ++updated) {
                    for (int failed = 0; failed < 2; ++failed) {
                        LinkOpenContext c{accepted == 1, changed == 1, "config.yaml",
                                          profiles,      updated == 1, failed == 1};
                        std::string expected = std::string(heads[accepted][changed]) + profileSuffix[profiles];
                        if (updated) expected += " Gateway allowlist updated.";
                        if (failed) expected += " Approve the hook in shell-hooks-allowlist.json for gateway sessions.";
                        SCOPED_TRACE(expected);
                        EXPECT_EQ(linkOpenToast(StudioAgent::hermes, c), expected);
                    }
                }
            }
        }
    }
    // Negative counts add nothing.
    EXPECT_EQ(linkOpenToast(StudioAgent::claude, {true, true, "settings.json", -1, false, false}),
              "Claude Code connected · link accepted by the desktop.");
}

// Nothing synced and nothing skipped calls for no toast at all, which is nullopt and not an empty
// string. Nothing synced with one skipped is reported as a failure, while a skip beside a success
// only adds a bracketed count.
TEST(SyncProfilesToast, SyncedSkippedAndNothing) {
    EXPECT_EQ(syncProfilesToast({"work", "home"}, 1),
              "Synced Hermes profiles (work, home) (1 skipped). Restart Hermes gateway once to activate.");
    EXPECT_EQ(syncProfilesToast({"work"}, 0),
              "Synced Hermes profiles (work). Restart Hermes gateway once to activate.");
    EXPECT_EQ(syncProfilesToast({}, 1), "Could not sync Hermes profiles. Check profile config.yaml permissions.");
    EXPECT_EQ(syncProfilesToast({}, 0), std::nullopt);
}

// An allowlist failure takes over the whole sentence. A conflict beside a success shortens the
// head to "1 connected" and drops the backup note, and a malformed file is worded like a conflict.
// A failure's own message appears when nothing connected or conflicted; otherwise the tool is only
// named after "Not connected". A cancelled tool reads "Not connected" beside a success but "Not
// found" beside a failure.
TEST(ConnectAllToast, SummariesNameWhatHappened) {
    // The backup mark is set by hand, since connected() takes no argument for it here. One marked
    // result among several is enough for the toast to say "backups saved".
    const auto ok = [](bool allowlistFailed = false) {
        R r = R::connected("/x", true, false, false, allowlistFailed, 0);
        r.backupSaved = true;
        return r;
    };
    // The connect created the file: nothing was backed up.
    const R created = R::connected("/x", true, false, false, false, 0);
    struct Row {
        const char* what;
        AgentHookBridge::ConnectSummary results;
        const char* toast;
    };
    const Row rows[] = {
        {"nothing to do (or a sandbox)", {}, "All detected tools are already connected."},
        {"one connected", {{StudioAgent::claude, ok()}}, "1 detected tool connected · backups saved."},
        {"two connected",
         {{StudioAgent::claude, ok()}, {StudioAgent::codex, ok()}},
         "2 detected tools connected · backups saved."},
        {"one created file", {{StudioAgent::claude, created}}, "1 detected tool connected."},
        {"two created files",
         {{StudioAgent::claude, created}, {StudioAgent::codex, created}},
         "2 detected tools connected."},
        {"a created file beside a backed-up one",
         {{StudioAgent::claude, created}, {StudioAgent::codex, ok()}},
         "2 detected tools connected · backups saved."},
        {"connected beside a conflict",
         {{StudioAgent::claude, ok()}, {StudioAgent::gemini, R::conflict("own hooks")}},
         "1 connected · Gemini CLI already had custom hooks."},
        {"allowlist failure wins and hides the count",
         {{StudioAgent::hermes, ok(true)}, {StudioAgent::codex, ok()}},
         "Hermes wired — approve its hook in shell-hooks-allowlist.json to run gateway sessions."},
        {"only conflicts",
         {{StudioAgent::codex, R::conflict("a")}, {StudioAgent::opencode, R::malformedFile("b")}},
         "Codex, OpenCode already had custom hooks — nothing overwritten."},
        {"only a failure: the bridge's words",
         {{StudioAgent::codex, R::failed("Vivad Ozuv could not write config.toml.")}},
         "Vivad Ozuv could not write config.toml."},
        {"a failure beside a success is mentioned",
         {{StudioAgent::claude, ok()}, {StudioAgent::codex, R::failed("Vivad Ozuv could not write config.toml.")}},
         "1 detected tool connected · backups saved. Not connected: Codex."},
        {"every tool cancelled is not a success",
         {{StudioAgent::gemini, R::cancelled()}, {StudioAgent::opencode, R::cancelled()}},
         "Nothing connected — the configuration of Gemini CLI, OpenCode was not found."},
        {"not found beside a success",
         {{StudioAgent::claude, ok()}, {StudioAgent::gemini, R::cancelled()}},
         "1 detected tool connected · backups saved. Not connected: Gemini CLI."},
        {"failure and not found",
         {{StudioAgent::codex, R::failed("Vivad Ozuv could not write config.toml.")},
          {StudioAgent::gemini, R::cancelled()}},
         "Vivad Ozuv could not write config.toml. Not found: Gemini CLI."},
        {"conflict and failure",
         {{StudioAgent::codex, R::conflict("a")}, {StudioAgent::claude, R::failed("no")}},
         "Codex already had custom hooks — nothing overwritten. Not connected: Claude Code."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(connectAllToast(row.results), row.toast);
    }
}

// The three lists merge into one set of raw agent words, so a tool named in two of them is still
// skipped once. The targets are what remains of detected, in its order: five found less three
// skipped leaves hermes and opencode.
TEST(ConnectAll, SkipsToolsLiveOrWiredByPromptAndCountsOnlyTheRest) {
    const auto skipped = connectAllSkipped({"claude"}, {"codex"}, {"gemini"});
    EXPECT_EQ(skipped, (std::set<std::string>{"claude", "codex", "gemini"}));
    const std::vector<StudioAgent> detected{StudioAgent::hermes, StudioAgent::claude, StudioAgent::codex,
                                            StudioAgent::gemini, StudioAgent::opencode};
    EXPECT_EQ(connectAllTargets(detected, skipped),
              (std::vector<StudioAgent>{StudioAgent::hermes, StudioAgent::opencode}));
    EXPECT_EQ(connectAllTitle(1), "Connect 1 Detected");
    EXPECT_EQ(connectAllTitle(3), "Connect 3 Detected");
}

// Any live tool hides the wired count: (1, 2) reads "1 live" and the two wired ones go
// unmentioned. Wired tools are reported only when live is 0.
TEST(AgentsSummary, LiveWinsThenWired) {
    EXPECT_EQ(agentsSummary(1, 2), "1 live");
    EXPECT_EQ(agentsSummary(3, 0), "3 live");
    EXPECT_EQ(agentsSummary(0, 3), "3 wired · awaiting signal");
    EXPECT_EQ(agentsSummary(0, 1), "1 wired · awaiting signal");
    EXPECT_EQ(agentsSummary(0, 0), "No tools connected yet");
}

// The link carries the event as a lowercase word, while the toast starts with a capital. The
// custom name is wrapped in direction isolates, as on its card, but the built-in names are not.
TEST(AgentToasts, FixedTextsNameTheTool) {
    EXPECT_EQ(askPromptCopiedToast(StudioAgent::claude), "Prompt copied — paste it in Claude Code to connect");
    EXPECT_EQ(setupLineCopiedToast(StudioAgent::claude), "Claude Code setup line copied.");
    EXPECT_EQ(disconnectedToast(StudioAgent::cursor), "Grok Build disconnected · hook removed");
    EXPECT_EQ(customRemovedToast("My Bot"), "\u2068My Bot\u2069 removed.");
    EXPECT_EQ(linkTestToast(true), "Signal sent through the vivadozuv:// link.");
    EXPECT_EQ(shortcutSignalURL("hermes", VeskEventKind::done), "vivadozuv://signal?agent=hermes&event=done");
    EXPECT_EQ(shortcutSignalURL("hermes", VeskEventKind::error), "vivadozuv://signal?agent=hermes&event=error");
    EXPECT_EQ(shortcutCopiedToast(VeskEventKind::approval), "Approval URL copied.");
}

} // namespace
} // namespace vo

/*
 * Pins the wording and the selection rules that follow an attempt to connect detected tools.
 * Tables of hand-built bridge results go through the outcome and toast functions, and the returned
 * texts, counts and optionals are compared exactly. The paths are plain text here, and a toast
 * takes the last component from them. The backup flag is what separates a rewritten file from a
 * created one, so it changes the wording in both the connect-all and the connect-one tests. An
 * empty optional means that no toast is shown, which is not the same as an empty text.
 */
#include "app/ui/onboarding/OnboardingAgentFlows.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using R = HookBridgeResult;
using A = StudioAgent;

// A connect that rewrote an existing file, backed up first.
R backedUp(R result) {
    // The argument is a copy, so the caller's result keeps its own flag. Results built without
    // this helper are the ones for which no backup may be mentioned.
    result.backupSaved = true;
    return result;
}

// The title counts every pending tool while the glyphs stop at four: five pending tools give
// "Found 5 tools" with 4 glyphs. One tool alone is named instead of counted, and the button then
// drops its "All".
TEST(DetectedToolsBanner, NamesOneToolOrCountsThemAndShowsAtMostFourGlyphs) {
    struct Row {
        std::vector<A> pending;
        const char* title;
        const char* button;
        std::size_t glyphs;
    };
    // The agent cursor is displayed as Grok Build, so the expected texts cannot be derived from
    // the enumerator names.
    const Row rows[] = {
        {{A::codex}, "Found Codex on this computer", "Connect", 1},
        {{A::cursor}, "Found Grok Build on this computer", "Connect", 1},
        {{A::claude, A::gemini}, "Found 2 tools on this computer", "Connect All", 2},
        {{A::antigravity, A::hermes, A::claude, A::codex, A::opencode},
         "Found 5 tools on this computer",
         "Connect All",
         4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(detectedToolsBannerTitle(row.pending), row.title);
        EXPECT_EQ(detectedToolsBannerButton(row.pending.size()), row.button);
        const auto glyphs = detectedToolsBannerGlyphs(row.pending);
        // The size has to hold before the comparison below: std::equal with three iterators walks
        // as many pending tools as there are glyphs, and would read past the end if there were
        // more glyphs than tools.
        ASSERT_EQ(glyphs.size(), row.glyphs);
        EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), row.pending.begin())); // in pending order
    }
}

// With at least one success the toast counts the successes and may add one note: the allowlist
// approval first, otherwise the tools that kept their hook. Without a success, kept hooks win over
// failures, then the first failure's own message is used, and cancellations alone give no toast.
TEST(OnboardingConnectAll, ToastsSelectionAndRecordsFollowTheResults) {
    const R ok = backedUp(R::connected("/h/.claude/settings.json", true, false, false, false, 0));
    const R created = R::connected("/h/.gemini/settings.json", true, false, false, false, 0); // nothing to back up
    // The connect itself succeeded and only the allowlist approval is outstanding, so Hermes still
    // counts as connected and can be the first selection.
    R allowlistFailed = backedUp(R::connected("/h/.hermes/config.yaml", true, false, false, true, 0));
    struct Row {
        const char* what;
        AgentHookBridge::ConnectSummary results;
        std::optional<A> first;
        // Expected size of the connected list, which holds successes only: three results with one
        // success give 1.
        std::size_t recorded;
        std::optional<std::string> toast;
    };
    // The plural of "backup" follows the number of backups, not of connections: one created and
    // one backed-up file read "2 detected tools connected · backup saved." The first connected
    // tool is the first success in result order, so a failed Codex followed by a connected Gemini
    // selects Gemini.
    const Row rows[] = {
        {"nothing tried (all connected, or sandboxed)", {}, std::nullopt, 0, std::nullopt},
        {"one connected", {{A::codex, ok}}, A::codex, 1, "1 detected tool connected · backup saved."},
        {"two connected and a conflict",
         {{A::claude, ok}, {A::codex, R::conflict("c")}, {A::gemini, ok}},
         A::claude,
         2,
         "2 detected tools connected · backups saved. Codex kept its existing hook."},
        {"a malformed file counts as keeping its hook",
         {{A::claude, ok}, {A::opencode, R::malformedFile("m")}},
         A::claude,
         1,
         "1 detected tool connected · backup saved. OpenCode kept its existing hook."},
        {"an allowlist failure wins over the kept hooks",
         {{A::hermes, allowlistFailed}, {A::codex, R::conflict("c")}, {A::claude, ok}},
         A::hermes,
         2,
         "2 detected tools connected · backups saved. Approve Hermes in shell-hooks-allowlist.json for gateway "
         "sessions."},
        {"every tool kept its own hook",
         {{A::codex, R::conflict("c")}, {A::opencode, R::conflict("o")}},
         std::nullopt,
         0,
         "Codex, OpenCode already has its own hook — use Copy Prompt instead."},
        {"every tool failed: the first failure's words",
         {{A::codex, R::failed("First.")}, {A::claude, R::failed("Second.")}},
         std::nullopt,
         0,
         "First."},
        {"a conflict wins over a failure",
         {{A::codex, R::failed("First.")}, {A::claude, R::conflict("c")}},
         std::nullopt,
         0,
         "Claude Code already has its own hook — use Copy Prompt instead."},
        {"every tool cancelled",
         {{A::codex, R::cancelled()}, {A::claude, R::cancelled()}},
         std::nullopt,
         0,
         std::nullopt},
        {"a created file had nothing to back up", {{A::gemini, created}}, A::gemini, 1, "1 detected tool connected."},
        {"two created files",
         {{A::gemini, created}, {A::claude, created}},
         A::gemini,
         2,
         "2 detected tools connected."},
        {"one of two backed up",
         {{A::gemini, created}, {A::claude, ok}},
         A::gemini,
         2,
         "2 detected tools connected · backup saved."},
        {"a success beside failures names only the success",
         {{A::codex, R::failed("x")}, {A::gemini, ok}, {A::claude, R::cancelled()}},
         A::gemini,
         1,
         "1 detected tool connected · backup saved."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto outcome = onboardingConnectAllOutcome(row.results);
        EXPECT_EQ(outcome.firstConnected, row.first);
        EXPECT_EQ(outcome.connected.size(), row.recorded);
        EXPECT_EQ(outcome.toast, row.toast);
    }
}

// Results are counted one by one, not by distinct agent: twelve entries for the same tool read as
// 12, written with two digits.
TEST(OnboardingConnectAll, TwelveConnectedCountsInDecimal) {
    AgentHookBridge::ConnectSummary results;
    for (int i = 0; i < 12; ++i)
        results.emplace_back(A::claude, backedUp(R::connected("/x", true, false, false, false, 0)));
    EXPECT_EQ(onboardingConnectAllOutcome(results).toast, "12 detected tools connected · backups saved.");
}

// The sentences come in a fixed order: connection, backup, synced profiles, allowlist update,
// approval request. Each appears only if its fact holds, and a failure shows its own message
// instead.
TEST(OnboardingConnectOne, ToastNamesTheFileAndWhatElseHappened) {
    struct Row {
        A agent;
        R result;
        std::optional<std::string> toast;
    };
    // After the path, the first flag chooses "connected" or "was already connected", the second
    // reports the allowlist update and the fourth asks for approval. The closing number counts
    // profiles: 3 gives "3 profiles synced", 1 gives the singular and 0 leaves the sentence out.
    const Row rows[] = {
        {A::claude, backedUp(R::connected("/home/u/.claude/settings.json", true, false, false, false, 0)),
         "Claude Code connected (settings.json). Backup saved."},
        // The connect created the file: there was nothing to back up.
        {A::claude, R::connected("/home/u/.claude/settings.json", true, false, false, false, 0),
         "Claude Code connected (settings.json)."},
        {A::codex, R::connected("/home/u/.codex/config.toml", false, false, true, false, 0),
         "Codex was already connected (config.toml)."},
        {A::hermes, R::connected("/h/.hermes/config.yaml", false, false, false, false, 3),
         "Hermes was already connected (config.yaml). 3 profiles synced."},
        {A::hermes, backedUp(R::connected("/h/.hermes/config.yaml", true, true, false, true, 1)),
         "Hermes connected (config.yaml). Backup saved. 1 profile synced. Gateway allowlist updated. Approve the hook "
         "in shell-hooks-allowlist.json for gateway sessions."},
        {A::codex, R::failed("Vivad Ozuv could not save access to .codex. Choose the folder again and allow access."),
         "Vivad Ozuv could not save access to .codex. Choose the folder again and allow access."},
        // The bridge showed its own alert for these, and a cancelled folder choice is silent.
        {A::codex, R::conflict("c"), std::nullopt},
        {A::codex, R::malformedFile("m"), std::nullopt},
        {A::codex, R::cancelled(), std::nullopt},
        {A::codex, R::disconnected("/x"), std::nullopt},
    };
    for (const auto& row : rows) {
        // Rows without a toast have no text to label a failure with, so a placeholder takes its
        // place.
        SCOPED_TRACE(row.toast.value_or("(none)"));
        EXPECT_EQ(onboardingConnectToast(row.agent, row.result), row.toast);
    }
}

// Both functions receive just the agent, so their wording depends on nothing but its display name.
TEST(OnboardingToasts, PromptAndTestSignalNameTheTool) {
    EXPECT_EQ(onboardingPromptCopiedToast(A::claude), "Prompt copied — paste it into Claude Code");
    EXPECT_EQ(onboardingPromptCopiedToast(A::cursor), "Prompt copied — paste it into Grok Build");
    EXPECT_EQ(onboardingTestSignalToast(A::gemini), "Test signal sent for Gemini CLI.");
}

} // namespace
} // namespace vo

/*
 * Checks how plain facts about a tool become the words, tints and button roles of the onboarding
 * panels. Each test fills a facts structure, asks for the view of one agent and compares its
 * fields; no widget or store takes part. Several facts can hold at once, so much of the checking
 * concerns which one wins: live before connected, connected before a copied prompt. The custom
 * panel works the same way from a list of live harness names.
 */
#include "app/ui/onboarding/OnboardingPanelLooks.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using A = StudioAgent;

// The arguments are live, then connected. Live wins whenever it is set, so the connected flag
// matters only while no signal has come.
TEST(ToolTileBadge, LiveIsGreenConnectedIsSkyAPromptAloneIsNothing) {
    EXPECT_EQ(toolTileBadge(false, false), TileBadge::None);
    EXPECT_EQ(toolTileBadge(false, true), TileBadge::Connected);
    EXPECT_EQ(toolTileBadge(true, false), TileBadge::Live); // wired by a prompt, then a real signal came
    EXPECT_EQ(toolTileBadge(true, true), TileBadge::Live);
}

// The word, tint, word tone and fill change together with the winning state. A copied prompt and
// the unconnected state share the fill of 0.08 and the secondary word tone, so the word and the
// tint are what tell them apart.
TEST(SetupPanel, StatusFollowsTheFirstStateThatApplies) {
    struct Row {
        SetupPanelFacts facts;
        const char* word;
        PanelTint::Kind tint;
        PanelWordTone::Kind wordTone;
        double fill;
        bool live;
    };
    // Sets all three facts at once to prove that the weaker ones do not show through. The variant
    // with the live fact alone has to give the same view.
    SetupPanelFacts live;
    live.live = true;
    live.connected = true;
    live.promptCopied = true;
    SetupPanelFacts liveOnly;
    liveOnly.live = true;
    SetupPanelFacts connected;
    connected.connected = true;
    SetupPanelFacts prompt;
    prompt.promptCopied = true;
    const Row rows[] = {
        {live, "Live", PanelTint::Green, PanelWordTone::Green, 0.16, true},
        {liveOnly, "Live", PanelTint::Green, PanelWordTone::Green, 0.16, true},
        {connected, "Connected", PanelTint::Sky, PanelWordTone::Ice, 0.12, false},
        {prompt, "Prompt copied", PanelTint::Amber, PanelWordTone::Secondary, 0.08, false},
        {SetupPanelFacts{}, "Not connected", PanelTint::Tertiary, PanelWordTone::Secondary, 0.08, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        const SetupPanelView v = setupPanelView(A::claude, row.facts);
        EXPECT_EQ(v.statusWord, row.word);
        EXPECT_EQ(v.tint, row.tint);
        EXPECT_EQ(v.wordTone, row.wordTone);
        EXPECT_DOUBLE_EQ(v.chipFillOpacity, row.fill);
        EXPECT_EQ(v.live, row.live);
    }
    EXPECT_EQ(setupPanelView(A::claude, live).liveTitle, "Claude Code is live");
}

// Before a connection the row offers to connect, and the sandbox changes its wording to choosing a
// folder. After one, the first line becomes a path and the button turns from the primary action
// into a test.
TEST(SetupPanel, ConnectRowBySandboxAndConnection) {
    struct Row {
        A agent;
        SetupPanelFacts facts;
        const char* first;
        bool isPath;
        const char* second;
        const char* button;
        bool primary;
        bool tests;
    };
    SetupPanelFacts sandboxed;
    sandboxed.sandboxed = true;
    SetupPanelFacts connectedWithPath;
    connectedWithPath.connected = true;
    connectedWithPath.connectedPath = "~/.claude/settings.json";
    connectedWithPath.backedUp = true;
    // Leaves the path empty on purpose, so the first line has to fall back to the agent's folder,
    // which still counts as a path.
    SetupPanelFacts connectedRestart;
    connectedRestart.connected = true;
    connectedRestart.pendingRestart = true;
    connectedRestart.backedUp = true;
    // A connect that created the file had nothing to back up: no backup is claimed.
    SetupPanelFacts createdFile = connectedWithPath;
    // Differs from its source in this one flag, so a changed second line can come only from the
    // backup.
    createdFile.backedUp = false;
    SetupPanelFacts createdRestart = connectedRestart;
    createdRestart.backedUp = false;
    // Once connected, the second line is built from two parts. The backup sentence comes only with
    // backedUp, then follows either the restart request or the promise to flip Live. Codex with a
    // backup and a pending restart gives "Backed up first. Restart Codex once to activate.";
    // without the backup only the restart sentence is left.
    const Row rows[] = {
        {A::claude, SetupPanelFacts{}, "Connect automatically", false,
         "Writes directly to ~/.claude — backup saved first.", "Connect", true, false},
        {A::claude, sandboxed, "Or connect automatically", false,
         "Choose ~/.claude once — backed up before any change.", "Choose Folder…", true, false},
        {A::antigravity, SetupPanelFacts{}, "Connect automatically", false,
         "Writes directly to ~/.gemini/config — backup saved first.", "Connect", true, false},
        {A::cursor, sandboxed, "Or connect automatically", false,
         "Choose ~/.cursor or ~/.grok once — backed up before any change.", "Choose Folder…", true, false},
        {A::claude, connectedWithPath, "~/.claude/settings.json", true,
         "Backed up first. Flips Live on its first real signal.", "Test Glow", false, true},
        // No stored path: the folder hint stands in.
        {A::codex, connectedRestart, "~/.codex", true, "Backed up first. Restart Codex once to activate.", "Test Glow",
         false, true},
        {A::claude, createdFile, "~/.claude/settings.json", true, "Flips Live on its first real signal.", "Test Glow",
         false, true},
        {A::codex, createdRestart, "~/.codex", true, "Restart Codex once to activate.", "Test Glow", false, true},
    };
    for (const auto& row : rows) {
        // The second line labels the row because the agent alone does not identify it: Claude
        // appears in four of them.
        SCOPED_TRACE(row.second);
        const SetupPanelView v = setupPanelView(row.agent, row.facts);
        EXPECT_EQ(v.connectFirstLine, row.first);
        EXPECT_EQ(v.connectFirstLineIsPath, row.isPath);
        EXPECT_EQ(v.connectSecondLine, row.second);
        EXPECT_EQ(v.connectButtonTitle, row.button);
        EXPECT_EQ(v.connectButtonPrimary, row.primary);
        EXPECT_EQ(v.connectButtonTests, row.tests);
    }
    // The button keeps its name whatever it reads.
    EXPECT_EQ(setupPanelView(A::hermes, connectedRestart).connectAccessibleName, "Connect Hermes");
    EXPECT_EQ(setupPanelView(A::hermes, SetupPanelFacts{}).connectAccessibleName, "Connect Hermes");
}

// The title says "Claude" where the line below says "Claude Code", and likewise "Gemini" and
// "Gemini CLI", so the two names must not be swapped. Copying the prompt leaves the title alone;
// it replaces the line with the next thing to do and makes it strong.
TEST(SetupPanel, PromptRowUsesTheShortNameInItsTitleAndDisplayNamesBelow) {
    SetupPanelFacts prompt;
    prompt.promptCopied = true;
    struct Row {
        A agent;
        SetupPanelFacts facts;
        const char* title;
        const char* line;
        bool strong;
    };
    const Row rows[] = {
        {A::claude, SetupPanelFacts{}, "Or let Claude wire itself", "Copy a one-line prompt to paste into Claude Code.",
         false},
        {A::claude, prompt, "Or let Claude wire itself",
         "Paste into Claude Code's chat and press Return — flips Live automatically.", true},
        {A::gemini, SetupPanelFacts{}, "Or let Gemini wire itself", "Copy a one-line prompt to paste into Gemini CLI.",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const SetupPanelView v = setupPanelView(row.agent, row.facts);
        EXPECT_EQ(v.promptTitle, row.title);
        EXPECT_EQ(v.promptLine, row.line);
        EXPECT_EQ(v.promptLineStrong, row.strong);
    }
    EXPECT_EQ(setupPanelView(A::codex, {}).promptAccessibleName, "Copy setup prompt for Codex");
}

// The whole view is compared at once: the live flag, the chip and the line. An empty list gives
// the neutral chip and an empty line, and several names are joined with a comma in the order
// given.
TEST(CustomPanel, ChipAndLiveLineFollowTheLiveHarnesses) {
    EXPECT_EQ(customPanelView({}), (CustomPanelView{false, "Any AI tool", ""}));
    EXPECT_EQ(customPanelView({"Alpha"}),
              (CustomPanelView{true, "Live", "Alpha is live — customize anytime in Agents."}));
    EXPECT_EQ(customPanelView({"Alpha", "Beta"}),
              (CustomPanelView{true, "Live", "Alpha, Beta is live — customize anytime in Agents."}));
    // Vectors compare element by element, so the order of the swatches is fixed here as well as
    // the set.
    EXPECT_EQ(customPanelSwatchPalettes(),
              (std::vector<std::string>{"hermes", "antigravity", "claude", "codex", "grok", "approval"}));
}

} // namespace
} // namespace vo

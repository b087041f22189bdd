/*
 * Runs the onboarding step's agent actions against a store started from chosen preferences and a
 * fake bridge, and checks what the user would meet: badges, banner, panels, toasts and signals. A
 * test first scripts the bridge's answers, then calls an action; the outcome lands in the store's
 * preferences and toast, and the badges and panels are read back from there. Scripting has to come
 * before the call, because the action consumes the answer at once. The fake also records what it
 * was asked, so the tests can prove that something was left undone.
 */
#include "app/ui/onboarding/OnboardingAgentActions.h"
#include "app/ui/onboarding/OnboardingToolsModel.h"

#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/AgentToasts.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/agents/PaletteInfo.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/ui/support/FakeAgentBridge.h"

#include <QSignalSpy>

namespace vo {
namespace {

using R = HookBridgeResult;
using A = StudioAgent;

// Starts in the middle of onboarding with one tool in each wired state: gemini live, codex wired
// by prompt, hermes connected. Claude and opencode start unwired, and the tests rely on that when
// they expect them to be pending.
class OnboardingAgentActionsTest : public test::StoreFixture {
protected:
    void SetUp() override {
        initialPrefs = setUpPrefs();
        initialPrefs->hasCompletedOnboarding = false;
        initialPrefs->onboardingStep = 2;
        initialPrefs->verifiedAgentIDs = {"gemini"};   // live without a hook
        initialPrefs->wiredViaAskAgentIDs = {"codex"}; // wired itself from a copied prompt
        initialPrefs->connectedAgentIDs = {"hermes"};  // our hook is in place
        // The preferences are complete before this call so that the store starts from them, and
        // the actions below need the store to exist because they are built on a reference to it.
        makeStore();
        // The null is the folder panel. No test needs one here: chooseFolder gets its outcome from
        // the bridge's connectResults.
        agentActions = std::make_unique<AgentActions>(*store, bridge, nullptr);
        actions = std::make_unique<OnboardingAgentActions>(*agentActions);
    }
    // Gives the hook side and the bridge the same list, then has the actions look again. Each call
    // replaces the earlier list, so a test can shrink the set of tools by calling it a second
    // time.
    void detect(std::vector<A> tools) {
        hooks.detected = tools;
        bridge.installed = tools;
        actions->detectAgents();
    }
    const ProPreferences& prefs() const { return store->prefs(); }
    // No toast reads as an empty string. Tests that expect silence therefore put up "earlier"
    // first and check that it is still there.
    std::string toast() const { return store->toast().value_or(""); }

    // Declaration order matters: members are destroyed in reverse, so the onboarding actions go
    // first, then the agent actions they refer to, then the bridge those use.
    test::FakeAgentBridge bridge;
    std::unique_ptr<AgentActions> agentActions;
    std::unique_ptr<OnboardingAgentActions> actions;
};

TEST_F(OnboardingAgentActionsTest, PendingToolsLeaveOutConnectedLiveAndPromptWiredTools) {
    detect({A::hermes, A::claude, A::codex, A::gemini, A::opencode});
    // Five tools are found, and hermes, codex and gemini drop out because each is already wired in
    // its own way. That leaves claude and opencode, in this order.
    EXPECT_EQ(actions->pendingTools(),
              (QVariantList{QVariant::fromValue(AgentTool::Claude), QVariant::fromValue(AgentTool::Opencode)}));
    const DetectedBanner banner = actions->detectedBanner();
    // The number in the title counts the pending tools, 2, and not the 5 that were detected.
    EXPECT_EQ(banner.title, "Found 2 tools on this computer");
    EXPECT_EQ(banner.button, "Connect All");
    EXPECT_EQ(banner.glyphs,
              (QVariantList{QVariant::fromValue(AgentTool::Claude), QVariant::fromValue(AgentTool::Opencode)}));

    detect({A::hermes, A::codex, A::gemini}); // nothing left to connect: no banner
    EXPECT_TRUE(actions->pendingTools().isEmpty());
    EXPECT_EQ(actions->detectedBanner(), DetectedBanner{});
}

TEST_F(OnboardingAgentActionsTest, TileBadgesFollowTheStoreForEveryTool) {
    detect({A::claude});
    // Detection alone earns no badge (claude), and neither does a copied prompt (codex), although
    // codex is no longer pending either. Only a hook in place or a live tool shows one.
    const std::pair<StudioAgent, TileBadge::Kind> rows[] = {
        {A::antigravity, TileBadge::None}, {A::hermes, TileBadge::Connected}, {A::claude, TileBadge::None},
        {A::codex, TileBadge::None},       {A::cursor, TileBadge::None},      {A::gemini, TileBadge::Live},
        {A::opencode, TileBadge::None},
    };
    for (const auto& [agent, badge] : rows) EXPECT_EQ(actions->tileBadge(agent), badge) << rawValue(agent);

    store->setEnabled(false); // glows off: nothing is live, a connected tool keeps its sky badge
    EXPECT_EQ(actions->tileBadge(A::gemini), TileBadge::None);
    EXPECT_EQ(actions->tileBadge(A::hermes), TileBadge::Connected);
}

// Each answer announces only its own changes: a binding on one is not re-read for a change of another, nor for a
// store change that moves no answer.
TEST_F(OnboardingAgentActionsTest, EachAnswerAnnouncesOnlyItsOwnChanges) {
    // Two pending tools, so connecting claude still leaves opencode: the pending list and the
    // banner change from two tools to one and do not simply vanish.
    detect({A::claude, A::opencode});
    struct Spies {
        QSignalSpy pending, banner, count, tools, custom;
        // The tool rows whose `role` was announced.
        std::set<int> rowsWith(int role) const {
            // In dataChanged, argument 0 is the top-left index and argument 2 the list of roles. A
            // signal counts only if that list names the role, which lets badge and panel changes
            // be told apart on the same row.
            std::set<int> rows;
            for (const auto& announced : tools)
                if (announced.at(2).value<QList<int>>().contains(role))
                    rows.insert(announced.at(0).toModelIndex().row());
            return rows;
        }
        // Whether each was announced (a connect publishes the tool, then its path: the panel may change twice).
        std::vector<bool> announced() const {
            // The order here must match the order of the expected flags in Case, since the two
            // vectors are compared position by position.
            return {!pending.isEmpty(),
                    !banner.isEmpty(),
                    !count.isEmpty(),
                    !rowsWith(OnboardingToolsModel::BadgeRole).empty(),
                    !rowsWith(OnboardingToolsModel::PanelRole).empty(),
                    !custom.isEmpty()};
        }
    };
    using O = OnboardingAgentActions;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<bool> announced; // pending, banner, count, badges, panels, custom
    };
    // The cases share one store and run in order. The third depends on the second: claude is
    // already connected with the same path, so repeating the call must announce nothing.
    const std::vector<Case> cases{
        {"a palette chosen", [&] { store->selectPalette("claude"); }, {false, false, false, false, false, false}},
        {"a tool connected",
         [&] { store->markAgentConnected(A::claude, "/h/.claude/settings.json", false); },
         {true, true, true, true, true, false}},
        {"the same tool connected again",
         [&] { store->markAgentConnected(A::claude, "/h/.claude/settings.json", false); },
         {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New spies for each case, attached just before the change, so signals from an earlier
        // case are not counted. The initialisers follow the member order pending, banner, count,
        // tools, custom.
        Spies spies{{actions.get(), &O::pendingToolsChanged},
                    {actions.get(), &O::detectedBannerChanged},
                    {actions.get(), &O::connectedCountChanged},
                    {actions->tools(), &OnboardingToolsModel::dataChanged},
                    {actions.get(), &O::customPanelChanged}};
        c.change();
        EXPECT_EQ(spies.announced(), c.announced);
        // Only the tool that changed: claude's tile and panel, no other.
        for (int role : {OnboardingToolsModel::BadgeRole, OnboardingToolsModel::PanelRole})
            EXPECT_TRUE(spies.rowsWith(role).empty() || spies.rowsWith(role) == std::set<int>{2});
    }
}

TEST_F(OnboardingAgentActionsTest, ConnectAllSkipsToolsAlreadyWiredInAnyWay) {
    detect({A::hermes, A::claude, A::codex, A::gemini, A::opencode});
    R claude = R::connected("/h/.claude/settings.json", true, false, false, false, 0);
    claude.backupSaved = true;
    // A mixed outcome: claude connects and opencode refuses because of an existing hook. One run
    // thus covers both halves of the summary toast.
    bridge.detectedResults = {{A::claude, claude}, {A::opencode, R::conflict("c")}};
    QSignalSpy selected(actions.get(), &OnboardingAgentActions::toolSelected);
    actions->connectAllDetected();
    ASSERT_EQ(bridge.connectAllSkips.size(), 1u);
    // No second hook for a tool that wired itself from a prompt or is live, nor for one we connected.
    EXPECT_EQ(bridge.connectAllSkips[0], (std::set<std::string>{"hermes", "codex", "gemini"}));
    EXPECT_TRUE(prefs().connectedAgentIDs.count("claude"));
    EXPECT_EQ(store->connectedPaths().at("claude"), "/h/.claude/settings.json");
    // One selection for two attempted tools: only the one that connected is selected, and only
    // that one gets a link test.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<AgentTool::Kind>(), AgentTool::Claude);
    EXPECT_EQ(bridge.linkOpensFor, (std::vector<A>{A::claude}));
    // The toast is put together from the results: the count covers connected tools only, the
    // backup words come from claude's backupSaved, and the conflict adds a sentence naming
    // OpenCode.
    EXPECT_EQ(toast(), "1 detected tool connected · backup saved. OpenCode kept its existing hook.");
}

TEST_F(OnboardingAgentActionsTest, ConnectAllWithNothingConnectedSelectsAndTestsNothing) {
    detect({A::claude, A::opencode});
    // Cancelling every tool counts as nothing connected, so there is no tool to select or test and
    // nothing to report.
    bridge.detectedResults = {{A::claude, R::cancelled()}, {A::opencode, R::cancelled()}};
    QSignalSpy selected(actions.get(), &OnboardingAgentActions::toolSelected);
    store->showToast("earlier");
    actions->connectAllDetected();
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(bridge.linkOpensFor.empty());
    EXPECT_EQ(toast(), "earlier"); // no toast of its own

    // With no results at all the outcome is the same as with cancelled ones: the earlier toast
    // stays.
    bridge.detectedResults = {};
    actions->connectAllDetected();
    EXPECT_EQ(toast(), "earlier");
}

TEST_F(OnboardingAgentActionsTest, OneConnectGoesThroughTheOnboardingFlowAndNeitherSelectsNorTests) {
    bridge.connectResults[A::codex] = R::connected("/h/.codex/config.toml", true, false, true, false, 0);
    bridge.connectResults[A::codex].backupSaved = true;
    QSignalSpy selected(actions.get(), &OnboardingAgentActions::toolSelected);
    actions->chooseFolder(AgentTool::Codex);
    ASSERT_EQ(bridge.connects.size(), 1u);
    // The request carries the onboarding mark down to the bridge, which is how the test knows the
    // connect went through this flow.
    EXPECT_TRUE(bridge.connects[0].onboarding);
    // A single connect writes three separate sets: connected, waiting for a restart, and the
    // legacy CLI warning.
    EXPECT_TRUE(prefs().connectedAgentIDs.count("codex"));
    EXPECT_TRUE(prefs().pendingRestartAgentIDs.count("codex"));
    EXPECT_TRUE(prefs().legacyCLIWarningAgentIDs.count("codex"));
    EXPECT_EQ(toast(), "Codex connected (config.toml). Backup saved.");
    // Unlike connect-all, connecting one tool leaves the selection alone and opens no test link.
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(bridge.linkOpensFor.empty());

    // A refusal the bridge already showed adds nothing; a failure shows the bridge's words.
    store->showToast("earlier");
    bridge.connectResults[A::claude] = R::conflict("c");
    actions->chooseFolder(AgentTool::Claude);
    EXPECT_FALSE(prefs().connectedAgentIDs.count("claude"));
    EXPECT_EQ(toast(), "earlier");
    bridge.connectResults[A::claude] = R::failed("Could not write settings.json.");
    actions->chooseFolder(AgentTool::Claude);
    EXPECT_EQ(toast(), "Could not write settings.json.");
}

// The card claims a backup only where the connect made one: Claude with no earlier settings.json had nothing to
// back up (its toast says so by leaving the backup out), and neither does its card.
TEST_F(OnboardingAgentActionsTest, TheCardClaimsABackupOnlyWhereTheConnectMadeOne) {
    struct Row {
        const char* what;
        A agent;
        bool backupSaved;
        const char* toast;
        const char* secondLine;
    };
    const Row rows[] = {
        {"no earlier settings.json", A::claude, false, "Claude Code connected (settings.json).",
         "Flips Live on its first real signal."},
        {"an earlier config.toml", A::codex, true, "Codex connected (config.toml). Backup saved.",
         "Backed up first. Restart Codex once to activate."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = row.agent == A::claude ? "/h/.claude/settings.json" : "/h/.codex/config.toml";
        bridge.connectResults[row.agent] = R::connected(file, true, false, false, false, 0);
        // The same flag must steer both the toast and the card, so each row checks the two
        // together against one connect.
        bridge.connectResults[row.agent].backupSaved = row.backupSaved;
        actions->chooseFolder(agentToolOf(row.agent));
        EXPECT_EQ(toast(), row.toast);
        EXPECT_EQ(actions->setupPanel(row.agent).connectSecondLine, row.secondLine);
    }
    // Connect-all says the same per tool.
    R opencode = R::connected("/h/.config/opencode/plugin/vivad-ozuv.js", true, false, false, false, 0);
    detect({A::opencode});
    bridge.detectedResults = {{A::opencode, opencode}};
    actions->connectAllDetected();
    // This result never sets backupSaved, so the card keeps the restart advice but lacks the
    // "Backed up first." that codex's card has.
    EXPECT_EQ(actions->setupPanel(A::opencode).connectSecondLine, "Restart OpenCode once to activate.");
}

TEST_F(OnboardingAgentActionsTest, CopyPromptMarksTheToolAndConfirmsOnlyWhenTheClipboardTookIt) {
    QSignalSpy copied(actions.get(), &OnboardingAgentActions::promptCopied);
    actions->copySetupPrompt(AgentTool::Claude);
    // Copying the prompt also installs the helper, once.
    EXPECT_EQ(bridge.helperInstalls, 1);
    EXPECT_EQ(bridge.clipboard, "ask claude");
    EXPECT_TRUE(prefs().wiredViaAskAgentIDs.count("claude"));
    EXPECT_EQ(toast(), "Prompt copied — paste it into Claude Code");
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied[0][0].value<AgentTool::Kind>(), AgentTool::Claude);

    // The tool is marked only after the clipboard has taken the text. When it refuses, opencode
    // stays unmarked, the failure toast shows and promptCopied is not emitted, so its count stays
    // at 1.
    bridge.clipboardAccepts = false;
    actions->copySetupPrompt(AgentTool::Opencode);
    EXPECT_FALSE(prefs().wiredViaAskAgentIDs.count("opencode"));
    EXPECT_EQ(toast(), kCopyFailedToast);
    EXPECT_EQ(copied.count(), 1);
}

TEST_F(OnboardingAgentActionsTest, CustomPromptSavesTheHarnessAsTheAddSheetDecides) {
    QSignalSpy copied(actions.get(), &OnboardingAgentActions::promptCopied);
    QSignalSpy selected(actions.get(), &OnboardingAgentActions::toolSelected);
    QSignalSpy customCopied(actions.get(), &OnboardingAgentActions::customPromptCopied);

    // The name is trimmed before use: "  My Bot  " is shown as "My Bot" and saved under the id
    // "my-bot".
    actions->copyCustomHarnessPrompt("  My Bot  ", "custom", "#112233", "#445566");
    const auto bot = store->customAgent("my-bot");
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->displayName, "My Bot");
    EXPECT_EQ(bot->paletteID, "custom");
    EXPECT_EQ(bot->customColors, (std::vector<std::string>{"#112233", "#445566"}));
    EXPECT_EQ(bot->symbolName, "terminal");
    // A copied prompt is not yet a working tool, so the harness is saved as prompted but not live.
    EXPECT_TRUE(bot->promptCopied);
    EXPECT_FALSE(bot->isLive);
    ASSERT_EQ(bridge.harnessPrompts.size(), 1u);
    EXPECT_EQ(bridge.harnessPrompts[0].name, "My Bot");
    EXPECT_EQ(bridge.harnessPrompts[0].colors, (std::vector<std::string>{"#112233", "#445566"}));
    // The typed name is wrapped in the Unicode isolates U+2068 and U+2069, so a right-to-left name
    // cannot reorder the words around it. Built-in names are shown without them.
    EXPECT_EQ(toast(), "Prompt copied — paste it into \u2068My Bot\u2069");
    EXPECT_EQ(customCopied.count(), 1);

    // No name, or one with no slug: the universal prompt, nothing saved.
    int customCopies = 1;
    // "!!!" is not blank but leaves nothing to build an id from, so it is treated like an empty
    // name. The one saved agent throughout is my-bot from above.
    for (const char* name : {"", "  ", "!!!"}) {
        actions->copyCustomHarnessPrompt(name, "hermes", "#FFFFFF", "#BAE6FD");
        EXPECT_EQ(prefs().customAgents.size(), 1u) << name;
        EXPECT_EQ(bridge.harnessPrompts.back().name, std::nullopt) << name;
        EXPECT_EQ(bridge.harnessPrompts.back().colors, std::nullopt) << name; // a catalogue palette sends no colours
        EXPECT_EQ(toast(), "Universal setup prompt copied — paste it into any harness.") << name;
        // The count is raised before the comparison, so the three rounds expect 2, 3 and 4.
        EXPECT_EQ(customCopied.count(), ++customCopies) << name;
    }
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(copied.count(), 0); // no built-in tool's confirmation
}

TEST_F(OnboardingAgentActionsTest, CustomPromptNamingABuiltInToolSavesItsColoursAndSelectsIt) {
    QSignalSpy copied(actions.get(), &OnboardingAgentActions::promptCopied);
    QSignalSpy selected(actions.get(), &OnboardingAgentActions::toolSelected);
    // "Claude" is recognised as the built-in tool although its full name is Claude Code. The
    // colours go to that tool's overrides, and no custom agent is created beside it.
    actions->copyCustomHarnessPrompt("Claude", "custom", "#112233", "#445566");
    EXPECT_TRUE(prefs().customAgents.empty());
    EXPECT_EQ(prefs().agentPaletteOverrides.at("claude"), "custom");
    EXPECT_EQ(prefs().agentCustomColors.at("claude"), (std::vector<std::string>{"#112233", "#445566"}));
    EXPECT_EQ(bridge.clipboard, "ask claude");
    EXPECT_TRUE(prefs().wiredViaAskAgentIDs.count("claude"));
    EXPECT_EQ(toast(), "Claude Code is built in — colors saved and prompt copied.");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<AgentTool::Kind>(), AgentTool::Claude);
    EXPECT_EQ(copied.last()[0].value<AgentTool::Kind>(), AgentTool::Claude);

    // Grok Build's name is the cursor tool; a catalogue palette clears its custom colours.
    actions->copyCustomHarnessPrompt("Grok Build", "codex", "#112233", "#445566");
    EXPECT_EQ(prefs().agentPaletteOverrides.at("cursor"), "codex");
    EXPECT_FALSE(prefs().agentCustomColors.count("cursor"));
    EXPECT_EQ(selected.last()[0].value<AgentTool::Kind>(), AgentTool::Cursor);
}

TEST_F(OnboardingAgentActionsTest, TestSignalSaysSentOrGlowsHere) {
    actions->runLinkTest(AgentTool::Codex);
    EXPECT_EQ(bridge.linkOpensFor, (std::vector<A>{A::codex}));
    EXPECT_EQ(toast(), "Test signal sent for Codex.");
    // Once the link has opened, nothing is played locally, so the user does not get the glow
    // twice.
    EXPECT_TRUE(playback.plays.empty());

    // When the link cannot be opened, the glow itself is the answer, so no toast claims that a
    // signal was sent.
    bridge.linkOpens = false;
    store->showToast("earlier");
    actions->runLinkTest(AgentTool::Codex);
    EXPECT_EQ(playback.plays.size(), 1u); // the glow plays on this computer instead
    EXPECT_EQ(toast(), "earlier");
}

TEST_F(OnboardingAgentActionsTest, PanelsReadTheStore) {
    // The preferences list hermes as connected but hold no path for it, so the card falls back to
    // the tool's usual folder.
    const SetupPanel hermes = actions->setupPanel(A::hermes);
    EXPECT_EQ(hermes.statusWord, "Connected");
    EXPECT_EQ(hermes.connectFirstLine, "~/.hermes"); // no stored path yet
    EXPECT_EQ(actions->setupPanel(A::codex).statusWord, "Prompt copied");
    EXPECT_EQ(actions->setupPanel(A::gemini).statusWord, "Live");
    EXPECT_EQ(actions->setupPanel(A::claude).connectButtonTitle, "Connect");
    // The panel is worked out on each call, so switching the sandbox flag changes the button title
    // without any detection or signal in between.
    bridge.sandboxed = true;
    EXPECT_EQ(actions->setupPanel(A::claude).connectButtonTitle, "Choose Folder…");

    EXPECT_EQ(actions->customPanel().chipWord, "Any AI tool");
    CustomAgent alpha;
    alpha.id = "alpha";
    alpha.displayName = "Alpha";
    alpha.isLive = true;
    store->saveCustomAgent(alpha);
    // Beta starts as a copy of alpha and so is live too; only its id and name differ. Two live
    // agents are needed to see how the line joins names.
    CustomAgent beta = alpha;
    beta.id = "beta";
    beta.displayName = "Beta";
    store->saveCustomAgent(beta);
    // Each name is isolated on its own, with the comma outside, so the separators keep their place
    // whatever script the names use.
    EXPECT_EQ(actions->customPanel().liveLine,
              "\u2068Alpha\u2069, \u2068Beta\u2069 is live — customize anytime in Agents.");

    const QVariantList swatches = actions->swatches();
    ASSERT_EQ(swatches.size(), 6);
    const auto hermesSwatch = swatches[0].value<PaletteInfo>();
    EXPECT_EQ(hermesSwatch.id, "hermes");
    EXPECT_EQ(hermesSwatch.name, "Zedaro Duz");
    const QStringList hermesColors = hermesSwatch.colors;
    ASSERT_GE(hermesColors.size(), 1);
    OnboardingToolsModel* tools = actions->tools();
    ASSERT_EQ(tools->rowCount(), 7);
    // Row 4 is the cursor tool, which is shown to the user as Grok Build.
    EXPECT_EQ(tools->data(tools->index(4), OnboardingToolsModel::ShortNameRole).toString(), "Grok Build");
    // Each row's panel and badge are its own tool's.
    EXPECT_EQ(tools->data(tools->index(1), OnboardingToolsModel::ToolRole).value<AgentTool::Kind>(), AgentTool::Hermes);
    // The model's panel must equal the one setupPanel gives for the same tool, so the list and a
    // direct call cannot disagree.
    EXPECT_EQ(tools->data(tools->index(1), OnboardingToolsModel::PanelRole).value<SetupPanel>(),
              actions->setupPanel(A::hermes));
    // Row 5 is gemini, live from the fixture's preferences and without any detection in this test.
    EXPECT_EQ(tools->data(tools->index(5), OnboardingToolsModel::BadgeRole).value<TileBadge::Kind>(), TileBadge::Live);
}

} // namespace
} // namespace vo

/*
 * Drives the agent cards' actions from the click to what the user sees. Each fixture test calls
 * AgentActions, which asks a fake bridge for the outside work; the bridge answers with results the
 * test has set beforehand, and the outcome is read back from the store's preferences and toast,
 * from signals, and from the card models. Results must therefore be set before the action that
 * uses them. The first test stands apart and checks the mapping between the views' tool values and
 * StudioAgent.
 */
#include "app/ui/agents/AgentActions.h"

#include "app/ui/agents/AgentCardsModel.h"
#include "app/ui/agents/AgentToasts.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/agents/CustomAgentCardsModel.h"
#include "app/ui/agents/AgentsRoomState.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/ui/support/FakeAgentBridge.h"

#include <QMetaEnum>
#include <QSignalSpy>

#include <tuple>

namespace vo {
namespace {

using R = HookBridgeResult;

// GoogleTest builds a new fixture for each test, so preferences, toasts and the bridge's records
// do not carry over from one test to the next.
class AgentActionsTest : public test::StoreFixture {
protected:
    // The order matters: the preferences come first, then the store, and AgentActions last because
    // its construction dereferences store.
    void SetUp() override {
        initialPrefs = setUpPrefs();
        makeStore();
        actions = std::make_unique<AgentActions>(*store, bridge, nullptr);
    }
    const ProPreferences& prefs() const { return store->prefs(); }
    // No toast reads as an empty string, which is how the tests below check that an action stayed
    // silent.
    std::string toast() const { return store->toast().value_or(""); }

    test::FakeAgentBridge bridge;
    // Declared after bridge so that it is destroyed first, while the bridge it was given still
    // exists.
    std::unique_ptr<AgentActions> actions;
};

// The views name a tool by its AgentTool value: each one must land on the tool whose word it spells, both ways.
TEST(AgentToolTest, EveryToolTravelsAsTheValueSpellingItsWordAndBack) {
    const QMetaEnum names = QMetaEnum::fromType<AgentTool::Kind>();
    for (StudioAgent agent : kAllStudioAgents) {
        const AgentTool::Kind tool = agentToolOf(agent);
        // Compares spelling and not position: the enumerator Claude, in lower case, must equal the
        // raw word claude. Reordering one of the enums without adjusting the mapping would fail
        // here.
        EXPECT_EQ(QString::fromLatin1(names.valueToKey(tool)).toLower().toStdString(), rawValue(agent));
        EXPECT_EQ(studioAgentOf(tool), agent);
    }
    // Equal counts rule out an enumerator that no StudioAgent reaches, which the loop alone would
    // miss. The values run from zero without gaps, so the key count itself is the first number
    // naming no tool.
    EXPECT_EQ(static_cast<std::size_t>(names.keyCount()), kAllStudioAgents.size());
    EXPECT_EQ(studioAgentOf(static_cast<AgentTool::Kind>(names.keyCount())), std::nullopt);
}

TEST_F(AgentActionsTest, ANumberNamingNoToolLeavesEveryCardActionIdle) {
    // Views pass plain numbers, so a value outside the enum can arrive. Each action has to return
    // before it touches the bridge, the toast or the preferences, and the copy taken next is
    // compared as a whole at the end.
    const auto none = static_cast<AgentTool::Kind>(-1);
    const ProPreferences before = prefs();
    actions->primaryAction(none);
    actions->connectAgent(none);
    actions->chooseFolder(none);
    actions->disconnectAgent(none);
    actions->copyPrompt(none);
    actions->setAgentColors(none, {"#112233", "#445566"});
    actions->copySignalURL(static_cast<EventKind::Kind>(-1)); // nor a number naming no event
    EXPECT_FALSE(bridge.clipboard);
    EXPECT_TRUE(bridge.connects.empty());
    EXPECT_TRUE(bridge.disconnects.empty());
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(prefs(), before);
}

TEST_F(AgentActionsTest, ConnectRecordsTheToolOpensItsLinkAndSaysWhatTheDesktopDid) {
    bridge.connectResults[StudioAgent::claude] =
        R::connected("/home/u/.claude/settings.json", true, false, false, false, 0);
    QSignalSpy finished(actions.get(), &AgentActions::connectFinished);
    // On a tool that is not connected yet, the primary action is a connect, so it uses the result
    // set above and ends in connectFinished like connectAgent does.
    actions->primaryAction(AgentTool::Claude);
    EXPECT_TRUE(prefs().connectedAgentIDs.count("claude"));
    EXPECT_EQ(store->connectedPaths().at("claude"), "/home/u/.claude/settings.json");
    EXPECT_EQ(bridge.linkOpensFor, (std::vector<StudioAgent>{StudioAgent::claude}));
    EXPECT_EQ(toast(), "Claude Code connected · link accepted by the desktop.");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].value<AgentTool::Kind>(), AgentTool::Claude);
    EXPECT_EQ(finished[0][1].value<HookBridgeResult>().kind, HookBridgeResult::Kind::connected);

    // The second connect finds nothing to change and the desktop refuses the link. The connection
    // still counts, but the toast now names the settings file and points to Test Glow, since no
    // signal was seen to arrive.
    bridge.linkOpens = false;
    bridge.connectResults[StudioAgent::claude].changed = false;
    actions->connectAgent(AgentTool::Claude);
    EXPECT_EQ(toast(), "Claude Code connected to settings.json. Use Test Glow from this card's menu to see it.");
}

TEST_F(AgentActionsTest, RefusalsAreLeftToTheBridgeAndFailuresShowItsWords) {
    // A conflict leaves no trace here: no connected id, no toast and no link opened. A failure
    // differs in that its message is shown word for word.
    bridge.connectResults[StudioAgent::codex] = R::conflict("Codex has its own notify program.");
    actions->connectAgent(AgentTool::Codex);
    EXPECT_FALSE(prefs().connectedAgentIDs.count("codex"));
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(bridge.linkOpensFor.empty());

    bridge.connectResults[StudioAgent::codex] = R::failed("Vivad Ozuv could not write config.toml.");
    actions->connectAgent(AgentTool::Codex);
    EXPECT_EQ(toast(), "Vivad Ozuv could not write config.toml.");

    // Choosing a folder is a connect too; the same bridge call is made with chooseFolder set.
    actions->chooseFolder(AgentTool::Codex);
    EXPECT_TRUE(bridge.connects.back().chooseFolder);
}

TEST_F(AgentActionsTest, DisconnectClearsTheToolAndCancelSaysNothing) {
    // Here the third flag is set, and the store then carries a legacy CLI warning for codex beside
    // the connection.
    bridge.connectResults[StudioAgent::codex] = R::connected("/h/.codex/config.toml", true, false, true, false, 0);
    actions->connectAgent(AgentTool::Codex);
    EXPECT_TRUE(prefs().legacyCLIWarningAgentIDs.count("codex"));
    // No disconnect result is set yet, so the bridge never reports back. Clearing the tool before
    // the answer arrives would show it as disconnected while its hook is still in place.
    actions->disconnectAgent(AgentTool::Codex); // the user cancelled the panel: no completion
    EXPECT_TRUE(prefs().connectedAgentIDs.count("codex"));

    bridge.disconnectResults[StudioAgent::codex] = R::disconnected("/h/.codex/config.toml");
    actions->disconnectAgent(AgentTool::Codex);
    // A completed disconnect drops the legacy warning together with the connection, so no banner
    // is left about a hook on a tool that is no longer wired.
    EXPECT_FALSE(prefs().connectedAgentIDs.count("codex"));
    EXPECT_FALSE(prefs().legacyCLIWarningAgentIDs.count("codex"));
    EXPECT_EQ(toast(), "Codex disconnected · hook removed");
}

TEST_F(AgentActionsTest, LinkTestThatCouldNotOpenGlowsHere) {
    actions->testLink(AgentTool::Gemini);
    EXPECT_EQ(toast(), "Signal sent through the vivadozuv:// link.");
    bridge.linkOpens = false;
    // The count is taken just before the call, so the check below sees the one glow played here in
    // place of the link that did not open.
    const auto plays = playback.plays.size();
    actions->testLink(AgentTool::Gemini);
    EXPECT_EQ(playback.plays.size(), plays + 1);
    EXPECT_EQ(toast(),
              "Glow shown on this computer. Open Vivad Ozuv from your applications menu once to finish the link test.");
}

TEST_F(AgentActionsTest, CopiesConfirmOnlyWhatReachedTheClipboard) {
    // Copying the prompt also records the tool as wired through asking, which connecting all
    // detected tools later relies on to skip it.
    actions->copyPrompt(AgentTool::Claude);
    EXPECT_EQ(bridge.clipboard, "ask claude");
    EXPECT_TRUE(prefs().wiredViaAskAgentIDs.count("claude"));
    EXPECT_EQ(toast(), "Prompt copied — paste it in Claude Code to connect");

    actions->copySetupLine(AgentTool::Claude);
    EXPECT_EQ(bridge.clipboard, "~/.vivad-ozuv/hook claude done");
    EXPECT_EQ(toast(), "Claude Code setup line copied.");

    // The URL spells the chosen event in lower case and names hermes as its agent, while the toast
    // uses the event's title.
    actions->copySignalURL(EventKind::Approval);
    EXPECT_EQ(bridge.clipboard, "vivadozuv://signal?agent=hermes&event=approval");
    EXPECT_EQ(toast(), "Approval URL copied.");

    // With the clipboard refusing, codex must not be recorded as wired: the user has no prompt to
    // paste. The failure toast replaces the confirmation for prompts and signal URLs alike.
    bridge.clipboardAccepts = false;
    actions->copyPrompt(AgentTool::Codex);
    EXPECT_FALSE(prefs().wiredViaAskAgentIDs.count("codex"));
    EXPECT_EQ(toast(), kCopyFailedToast);
    actions->copySignalURL(EventKind::Done);
    EXPECT_EQ(toast(), kCopyFailedToast);
}

TEST_F(AgentActionsTest, SyncKeepsTheLegacyWarningWhileThatHookIsStillThere) {
    bridge.connectResults[StudioAgent::hermes] = R::connected("/h/.hermes/config.yaml", true, false, true, false, 0);
    actions->connectAgent(AgentTool::Hermes);
    ASSERT_TRUE(prefs().legacyCLIWarningAgentIDs.count("hermes"));

    // The answer holds the synced profile names and the number skipped; both appear in the toast,
    // here as (work, home) and (1 skipped).
    bridge.syncAnswer = {{"work", "home"}, 1};
    bridge.legacyHooks[StudioAgent::hermes] = true;
    actions->syncProfiles();
    EXPECT_TRUE(prefs().legacyCLIWarningAgentIDs.count("hermes"));
    EXPECT_EQ(toast(), "Synced Hermes profiles (work, home) (1 skipped). Restart Hermes gateway once to activate.");

    // The sync asks again whether the old hook is there. Once it is gone the warning goes too,
    // without a new connect or disconnect.
    bridge.legacyHooks[StudioAgent::hermes] = false;
    actions->syncProfiles();
    EXPECT_FALSE(prefs().legacyCLIWarningAgentIDs.count("hermes"));

    // A sync with no profiles and none skipped has nothing to report. The toast shown next is a
    // marker: if the sync said anything, "before" would be overwritten.
    bridge.syncAnswer = {{}, 0};
    store->showToast("before");
    actions->syncProfiles();
    EXPECT_EQ(toast(), "before");
}

TEST_F(AgentActionsTest, ConnectAllSkipsPromptWiredToolsAndTestsTheFirstConnected) {
    actions->copyPrompt(AgentTool::Gemini);
    bridge.connectResults[StudioAgent::claude] = R::connected("/h/.claude/settings.json", true, false, false, false, 0);
    actions->connectAgent(AgentTool::Claude);
    // Connecting claude has already opened a link; clearing the record leaves just what connecting
    // the rest opens.
    bridge.linkOpensFor.clear();

    bridge.installed = {StudioAgent::claude, StudioAgent::codex, StudioAgent::gemini, StudioAgent::opencode};
    hooks.detected = bridge.installed;
    actions->refreshDetectedAgents();
    auto* room = qobject_cast<AgentsRoomState*>(actions->roomObject());
    // Four tools are detected, but claude is connected and gemini had its prompt copied, which
    // leaves codex and opencode: 4 - 2 = 2.
    EXPECT_EQ(room->connectAllCount(), 2);
    EXPECT_EQ(room->connectAllTitle(), "Connect 2 Detected");

    // One saved backup among the two results is enough for the closing toast to mention backups.
    R codex = R::connected("/h/.codex/config.toml", true, false, false, false, 0);
    codex.backupSaved = true;
    bridge.detectedResults = {{StudioAgent::codex, codex},
                              {StudioAgent::opencode, R::connected("/h/oc.ts", true, false, false, false, 0)}};
    QSignalSpy done(actions.get(), &AgentActions::connectAllFinished);
    actions->connectAllDetected();
    ASSERT_EQ(bridge.connectAllSkips.size(), 1u);
    EXPECT_EQ(bridge.connectAllSkips[0], (std::set<std::string>{"claude", "gemini"}));
    EXPECT_TRUE(prefs().connectedAgentIDs.count("codex"));
    EXPECT_TRUE(prefs().connectedAgentIDs.count("opencode"));
    // One link test is made for the whole batch, on codex as the first connected, so the user is
    // not sent a glow for each tool.
    EXPECT_EQ(bridge.linkOpensFor, (std::vector<StudioAgent>{StudioAgent::codex}));
    EXPECT_EQ(toast(), "2 detected tools connected · backups saved.");
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(room->connectAllCount(), 0);
    // Claude, codex and opencode make the three wired tools; gemini, with its prompt copied but no
    // hook connected, is not counted.
    EXPECT_EQ(room->summary(), "3 wired · awaiting signal");
}

TEST_F(AgentActionsTest, PalettePicksKeepTheSavedCustomColours) {
    actions->setAgentColors(AgentTool::Codex, {"#112233", "#445566"});
    EXPECT_EQ(prefs().agentPaletteOverrides.at("codex"), "custom");
    // Picking a catalogue palette returns the colours to show in the wells and leaves the saved
    // custom pair alone. When custom is picked again below, the saved pair comes back even though
    // the wells' present colours are passed in.
    const QStringList shown = actions->pickAgentPalette(AgentTool::Codex, "claude", {"#112233", "#445566"});
    EXPECT_EQ(prefs().agentPaletteOverrides.at("codex"), "claude");
    EXPECT_EQ(prefs().agentCustomColors.at("codex"), (std::vector<std::string>{"#112233", "#445566"}));
    EXPECT_NE(shown, (QStringList{"#112233", "#445566"}));
    // Back on custom: the saved colours return to the wells.
    EXPECT_EQ(actions->pickAgentPalette(AgentTool::Codex, "custom", shown), (QStringList{"#112233", "#445566"}));

    // Unlike picking a palette, a reset drops the saved custom colours along with the override, so
    // the card counts as default again.
    actions->resetAgentPalette(AgentTool::Codex);
    EXPECT_FALSE(prefs().agentPaletteOverrides.count("codex"));
    EXPECT_FALSE(prefs().agentCustomColors.count("codex"));
    EXPECT_EQ(actions->agentPaletteState(AgentTool::Codex).isDefault, true);
}

TEST_F(AgentActionsTest, PaletteStatesAreAnnouncedOnlyWhenAToolsPaletteChanges) {
    auto* cards = qobject_cast<AgentCardsModel*>(actions->cardsObject());
    QSignalSpy changed(cards, &AgentCardsModel::dataChanged);
    // The rows whose palette state was announced, in order.
    const auto announcedRows = [&] {
        // The signal's arguments are the first index, the last index and the changed roles. An
        // announcement without PaletteStateRole is left out, so other card updates do not disturb
        // the checks.
        std::vector<int> rows;
        for (const auto& announced : changed) {
            if (announced.at(2).value<QList<int>>().contains(AgentCardsModel::PaletteStateRole))
                rows.push_back(announced.at(0).toModelIndex().row());
        }
        return rows;
    };
    store->setEnabled(false); // a preference that is no tool's palette
    EXPECT_TRUE(announcedRows().empty());
    actions->setAgentColors(AgentTool::Codex, {"#112233", "#445566"});
    EXPECT_EQ(announcedRows(), std::vector<int>{3}); // codex's card only
    const auto codex = cards->data(cards->index(3), AgentCardsModel::PaletteStateRole).value<AgentPaletteState>();
    EXPECT_EQ(codex, actions->agentPaletteState(AgentTool::Codex));
    EXPECT_EQ(codex.paletteOverride, "custom");
    EXPECT_FALSE(codex.isDefault);
    // The spy is never cleared, so the list still holding a single 3 means that this step
    // announced no palette state: the override was custom before and remains custom.
    actions->setAgentColors(AgentTool::Codex, {"#778899", "#445566"}); // other colours, the same palette state
    EXPECT_EQ(announcedRows(), std::vector<int>{3});
}

TEST_F(AgentActionsTest, AddSheetStoresHarnessesAndTreatsBuiltInNamesAsTheTool) {
    const AddAgentOutcome harness =
        actions->addCustomAgent("  My Bot  ", "cpu", "custom", {"#112233", "#445566"}, true);
    EXPECT_FALSE(harness.builtIn());
    EXPECT_TRUE(harness.copied);
    ASSERT_EQ(prefs().customAgents.size(), 1u);
    EXPECT_EQ(prefs().customAgents[0].id, "my-bot");
    EXPECT_EQ(prefs().customAgents[0].symbolName, "cpu");
    EXPECT_TRUE(prefs().customAgents[0].promptCopied);
    EXPECT_EQ(toast(), "Prompt copied — paste it into \u2068My Bot\u2069");

    // Touched is false here, so the sheet's hermes palette is not saved for claude. The tool's own
    // prompt is copied and no second harness is stored.
    const AddAgentOutcome tool =
        actions->addCustomAgent("Claude Code", "terminal", "hermes", {"#FFFFFF", "#BAE6FD"}, false);
    EXPECT_TRUE(tool.builtIn());
    EXPECT_EQ(tool.agent, StudioAgent::claude);
    EXPECT_TRUE(tool.copied);
    EXPECT_EQ(prefs().customAgents.size(), 1u);
    EXPECT_FALSE(prefs().agentPaletteOverrides.count("claude"));
    EXPECT_TRUE(prefs().wiredViaAskAgentIDs.count("claude"));
    EXPECT_EQ(bridge.clipboard, "ask claude");
    EXPECT_EQ(toast(), "Claude Code is built in — prompt copied.");

    // A clash prompts with what is stored.
    actions->addCustomAgent("my bot", "bolt", "codex", {"#FFFFFF", "#BAE6FD"}, true);
    // The key my-bot is taken, so the sheet's codex palette and bolt symbol are both ignored and
    // the stored custom palette and cpu symbol stay.
    EXPECT_EQ(bridge.harnessPrompts.back().palette, "custom");
    EXPECT_EQ(prefs().customAgents[0].symbolName, "cpu");

    bridge.clipboardAccepts = false;
    // The harness is stored only once its prompt reached the clipboard; otherwise a card would
    // wait for a signal from a tool that was never given the prompt. The count therefore stays at
    // one.
    EXPECT_FALSE(actions->addCustomAgent("Aider", "terminal", "hermes", {"#FFFFFF", "#BAE6FD"}, false).copied);
    EXPECT_EQ(prefs().customAgents.size(), 1u);
    EXPECT_EQ(toast(), kCopyFailedToast);
}

TEST_F(AgentActionsTest, HarnessCardActions) {
    actions->addCustomAgent("My Bot", "terminal", "custom", {"#112233", "#445566"}, true);
    const QStringList shown =
        actions->pickCustomPalette("my-bot", "My Bot", "terminal", "codex", {"#112233", "#445566"});
    EXPECT_EQ(store->customAgent("my-bot")->paletteID, "codex");
    // The custom pair stays stored under the codex palette, which is what lets the next pick of
    // custom bring it back in place of the colours passed in.
    EXPECT_EQ(store->customAgent("my-bot")->customColors, (std::vector<std::string>{"#112233", "#445566"}));
    EXPECT_EQ(actions->pickCustomPalette("my-bot", "My Bot", "terminal", "custom", shown),
              (QStringList{"#112233", "#445566"}));

    actions->copyCustomPrompt("my-bot");
    EXPECT_EQ(bridge.harnessPrompts.back().name, "My Bot");
    EXPECT_EQ(toast(), "Prompt copied — paste it into \u2068My Bot\u2069");

    // Only the id is passed, yet the toast shows the display name, so the name has to be read
    // before the entry is removed.
    actions->removeCustomAgent("my-bot");
    EXPECT_TRUE(prefs().customAgents.empty());
    EXPECT_EQ(toast(), "\u2068My Bot\u2069 removed.");
}

TEST_F(AgentActionsTest, CardRowsFollowTheStore) {
    auto* cards = qobject_cast<AgentCardsModel*>(actions->cardsObject());
    ASSERT_EQ(cards->rowCount(), 7);
    const QModelIndex claude = cards->index(2);
    // Reads the tone, word and line roles anew at each call, so the same row can be compared
    // before and after the connect.
    const auto looks = [&] {
        return std::tuple{cards->data(claude, AgentCardsModel::StatusToneRole).value<StatusTone::Kind>(),
                          cards->data(claude, AgentCardsModel::WordToneRole).value<WordTone::Kind>(),
                          cards->data(claude, AgentCardsModel::LineKindRole).value<CardLineKind::Kind>()};
    };
    EXPECT_EQ(cards->data(claude, AgentCardsModel::StatusTitleRole).toString(), "Not connected");
    EXPECT_EQ(looks(), std::tuple(StatusTone::Faint, WordTone::Tertiary, CardLineKind::None));
    bridge.backups[StudioAgent::claude] = "/h/.claude/settings.json.vivad-ozuv.bak";
    bridge.connectResults[StudioAgent::claude] = R::connected("/h/.claude/settings.json", true, false, false, false, 0);
    // Connecting goes through the store, and the model's row must follow at once: the same index
    // then gives the new title, tones and path line without a reload.
    actions->connectAgent(AgentTool::Claude);
    EXPECT_EQ(cards->data(claude, AgentCardsModel::StatusTitleRole).toString(), "Wired");
    EXPECT_EQ(cards->data(claude, AgentCardsModel::PrimaryTitleRole).toString(), "Connected");
    EXPECT_EQ(looks(), std::tuple(StatusTone::Sky, WordTone::Ice, CardLineKind::Path));
    EXPECT_TRUE(cards->data(claude, AgentCardsModel::BackupAvailableRole).toBool());
    actions->revealBackup(AgentTool::Claude);
    EXPECT_EQ(bridge.revealed.size(), 1u);
}

// A card is announced only with the roles that changed: a slider step re-reads no card, a connect only the tool's.
// Each banner's close button clears what that banner is about, and only that.
TEST_F(AgentActionsTest, EachBannerKindIsDismissedByItsOwnCloseButton) {
    auto* cards = qobject_cast<AgentCardsModel*>(actions->cardsObject());
    const QModelIndex codex = cards->index(3);
    // Lists the codex card's banners afresh, in the order the card shows them.
    const auto kinds = [&] {
        std::vector<BannerKind::Kind> out;
        for (const QVariant& banner : cards->data(codex, AgentCardsModel::BannersRole).toList())
            out.push_back(banner.value<CardBannerText>().kind);
        return out;
    };
    // Connected with the old CLI hook still present and an entry of the user's own kept.
    bridge.connectResults[StudioAgent::codex] = R::connected("/h/.codex/config.toml", true, false, true, false, 0);
    actions->connectAgent(AgentTool::Codex);
    actions->setKeptEntryNotes({{"codex", "Your own notify line stays."}});
    // A single connect raises the restart and legacy banners, and the note raises the third. They
    // are closed out of order below, so that a button clearing whichever banner comes first would
    // be caught.
    ASSERT_EQ(kinds(),
              (std::vector<BannerKind::Kind>{BannerKind::Restart, BannerKind::LegacyHook, BannerKind::KeptEntry}));
    actions->dismissBanner(AgentTool::Codex, BannerKind::LegacyHook);
    EXPECT_FALSE(prefs().legacyCLIWarningAgentIDs.count("codex"));
    EXPECT_EQ(kinds(), (std::vector<BannerKind::Kind>{BannerKind::Restart, BannerKind::KeptEntry}));
    actions->dismissBanner(AgentTool::Codex, BannerKind::KeptEntry);
    EXPECT_EQ(kinds(), std::vector<BannerKind::Kind>{BannerKind::Restart});
    actions->dismissBanner(AgentTool::Codex, BannerKind::Restart);
    EXPECT_FALSE(prefs().pendingRestartAgentIDs.count("codex"));
    EXPECT_TRUE(kinds().empty());
}

TEST_F(AgentActionsTest, CardsAnnounceOnlyTheRolesThatChanged) {
    auto* cards = qobject_cast<AgentCardsModel*>(actions->cardsObject());
    QSignalSpy changed(cards, &AgentCardsModel::dataChanged);
    // An event rule's duration appears on no card, so this store change must not announce a row.
    store->setEventRuleDuration(VeskEventKind::done, 3);
    EXPECT_EQ(changed.count(), 0);

    bridge.connectResults[StudioAgent::claude] = R::connected("/h/.claude/settings.json", true, false, false, false, 0);
    actions->connectAgent(AgentTool::Claude);
    // Stops here if nothing was announced, since the loop below would then pass without checking a
    // row.
    ASSERT_FALSE(changed.isEmpty());
    QList<int> roles;
    for (const auto& announced : changed) {
        EXPECT_EQ(announced.at(0).toModelIndex().row(), 2); // claude's card only
        // One connect may announce its changes in several signals, so the roles are gathered
        // before looking for the expected ones.
        roles << announced.at(2).value<QList<int>>();
    }
    EXPECT_TRUE(roles.contains(AgentCardsModel::StatusTitleRole));
    EXPECT_TRUE(roles.contains(AgentCardsModel::StatusToneRole));
    EXPECT_FALSE(roles.contains(AgentCardsModel::NameRole)); // its name never changes
}

TEST_F(AgentActionsTest, HarnessCardsAnnounceOnlyTheCardThatChanged) {
    actions->addCustomAgent("First Bot", "cpu", "custom", {"#112233", "#445566"}, true);
    actions->addCustomAgent("Second Bot", "cpu", "custom", {"#112233", "#445566"}, false);
    auto* cards = qobject_cast<CustomAgentCardsModel*>(actions->customCardsObject());
    ASSERT_EQ(cards->rowCount(), 2);
    for (int row : {0, 1}) { // both prompts were copied on adding, and neither has sent a signal yet
        EXPECT_EQ(cards->data(cards->index(row), CustomAgentCardsModel::StatusToneRole).value<StatusTone::Kind>(),
                  StatusTone::Amber);
        EXPECT_EQ(cards->data(cards->index(row), CustomAgentCardsModel::WordToneRole).value<WordTone::Kind>(),
                  WordTone::Amber);
    }
    // Attached after both harnesses were added, so the counts below start from zero.
    QSignalSpy changed(cards, &CustomAgentCardsModel::dataChanged);
    store->setEventRuleDuration(VeskEventKind::done, 3);
    EXPECT_EQ(changed.count(), 0);
    // The id second-bot stays the key while the display name changes; the card is updated in its
    // place, row 1, and the first card stays quiet.
    store->updateCustomAgent("second-bot", "Second Bot Renamed", "cpu", "custom", {"#112233", "#445566"});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().contains(CustomAgentCardsModel::NameRole));
}

TEST_F(AgentActionsTest, RevealBackupSaysWhenNothingShowsTheFile) {
    bridge.backups[StudioAgent::claude] = "/h/.claude/settings.json.vivad-ozuv.bak";
    actions->revealBackup(AgentTool::Claude);
    EXPECT_EQ(toast(), "") << "shown: no toast";

    bridge.revealShows = false;
    actions->revealBackup(AgentTool::Claude);
    // Both attempts reached the bridge; the second differs only in that no file manager showed the
    // file, and the toast then gives the full path so the user can find it by hand.
    ASSERT_EQ(bridge.revealed.size(), 2u);
    EXPECT_EQ(toast(), "Could not show /h/.claude/settings.json.vivad-ozuv.bak — no file manager answered.");
}

} // namespace
} // namespace vo

// The agents' state as the cards read it: the built-in lifecycle, liveness, the setup count, and custom agents
// from the sheet and from signal URLs.
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

using namespace vo;
using namespace vo::test;

namespace {

// A harness as the add sheet hands it over: a name, everything else as a new one has it.
CustomAgent named(const char* displayName) {
    // The id stays empty on purpose, so saving has to derive the slug from the name, as "Night
    // Bot" becomes "night-bot".
    CustomAgent agent;
    agent.displayName = displayName;
    return agent;
}

// SetUp only prepares the preferences. Each test builds the store itself with makeStore, after it
// has made its changes to initialPrefs or the fakes, so the store starts from that state.
class StoreAgents : public StoreFixture {
protected:
    void SetUp() override { initialPrefs = setUpPrefs(); }
    // Reads the preferences file and not the store's memory, so it proves what was saved. A file
    // that does not decode counts as default preferences.
    ProPreferences saved() const { return ProPreferences::decode(readFile(prefsPath())).value_or(ProPreferences{}); }

    // connected, verified, wired via ask, pending restart, legacy warning
    std::string sets(StudioAgent agent) const {
        // One digit per set, in the order above. "10110" therefore reads: connected, not verified,
        // wired via ask, restart pending, no legacy warning.
        const std::string key(rawValue(agent));
        const auto& p = store->prefs();
        std::string out;
        for (const auto* set : {&p.connectedAgentIDs, &p.verifiedAgentIDs, &p.wiredViaAskAgentIDs,
                                &p.pendingRestartAgentIDs, &p.legacyCLIWarningAgentIDs})
            out += set->count(key) ? '1' : '0';
        return out;
    }
};

TEST_F(StoreAgents, BuiltInLifecycle) {
    // Codex is detected and claude is not, which is the only difference between the two columns
    // below. It shows in the fourth digit: connecting marks a restart as pending only for the
    // detected agent.
    hooks.detected = {StudioAgent::codex};
    makeStore();
    struct Step {
        const char* name;
        std::function<void(ProStore&, StudioAgent)> run;
        const char* codex;  // sets of codex after the step
        const char* claude; // sets of claude after the same step
    };
    // The steps build on each other, so their order matters. A hook signal clears the wired,
    // restart and legacy marks but does not verify: "10110" becomes "10000". Verifying is a step
    // of its own, and disconnecting empties all five sets.
    const Step steps[] = {
        {"prompt copied", [](ProStore& s, StudioAgent a) { s.markAgentWiredViaAsk(a); }, "00100", "00100"},
        {"connected, legacy hook seen",
         [](ProStore& s, StudioAgent a) { s.markAgentConnected(a, QStringLiteral("/home/ada/x.json"), true); }, "10111",
         "10101"},
        {"connected again, legacy gone", [](ProStore& s, StudioAgent a) { s.markAgentConnected(a, QString(), false); },
         "10110", "10100"},
        {"hook signal", [](ProStore& s, StudioAgent a) { s.noteHookSignal(a); }, "10000", "10000"},
        {"verified", [](ProStore& s, StudioAgent a) { s.markAgentVerified(a); }, "11000", "11000"},
        {"prompt copied later", [](ProStore& s, StudioAgent a) { s.markAgentWiredViaAsk(a); }, "11100", "11100"},
        {"disconnected", [](ProStore& s, StudioAgent a) { s.markAgentDisconnected(a); }, "00000", "00000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run(*store, StudioAgent::codex);
        step.run(*store, StudioAgent::claude);
        EXPECT_EQ(sets(StudioAgent::codex), step.codex);
        EXPECT_EQ(sets(StudioAgent::claude), step.claude);
    }
    // Checks that the final disconnect reached the file as well as the store's memory.
    EXPECT_EQ(saved().connectedAgentIDs, std::set<std::string>{});
}

TEST_F(StoreAgents, PathsDetectionAndHints) {
    makeStore();
    QSignalSpy detected(store.get(), &ProStore::detectedAgentsChanged);
    // Changed after the store exists, so the store learns of it only when it detects again.
    // Connecting an agent triggers that, which gives the one signal counted below.
    hooks.detected = {StudioAgent::gemini};
    // The absolute path under the home folder is kept in its short form, so what the cards show
    // starts with ~.
    store->markAgentConnected(StudioAgent::gemini, QStringLiteral("/home/ada/.gemini/settings.json"), false);
    EXPECT_EQ(store->connectedConfigPath(StudioAgent::gemini), QStringLiteral("~/.gemini/settings.json"));
    EXPECT_EQ(store->detectedAgents(), std::vector<StudioAgent>{StudioAgent::gemini});
    EXPECT_EQ(detected.count(), 1);
    store->clearPendingRestart(StudioAgent::gemini);
    EXPECT_FALSE(store->isAgentPendingRestart(StudioAgent::gemini));

    store->noteHookSignal(StudioAgent::hermes); // connected by a signal: no path known
    EXPECT_TRUE(store->isAgentConnected(StudioAgent::hermes));
    EXPECT_EQ(store->displayedConfigPath(StudioAgent::hermes), QString());

    store->markAgentDisconnected(StudioAgent::opencode); // never connected: still saves and re-detects
    // Only one more than before, so neither clearing the restart mark nor the hook signal
    // re-detected anything. The signal is sent even though the detected list is still just gemini.
    EXPECT_EQ(detected.count(), 2);
    store->markAgentDisconnected(StudioAgent::gemini);
    // Disconnecting removes the map entry itself and does not leave an empty path behind, which
    // the next check confirms.
    EXPECT_EQ(store->connectedConfigPath(StudioAgent::gemini), QString());
    EXPECT_FALSE(store->connectedPaths().count("gemini"));
}

TEST_F(StoreAgents, WiredViaAskOnlyWhileNotConnectedOrLive) {
    makeStore();
    store->markAgentWiredViaAsk(StudioAgent::codex);
    EXPECT_TRUE(store->isAgentPromptCopied(StudioAgent::codex));
    // Connecting leaves the id in wiredViaAskAgentIDs, as the lifecycle steps show.
    // isAgentWiredViaAsk has to weigh the connection too, so that a card does not offer both
    // states.
    store->markAgentConnected(StudioAgent::codex, QString(), false);
    EXPECT_FALSE(store->isAgentWiredViaAsk(StudioAgent::codex));
}

TEST_F(StoreAgents, Liveness) {
    // Each case starts from a verified codex and changes one thing, so the expected answer rests
    // on that change alone.
    struct Case {
        const char* name;
        std::function<void(ProPreferences&)> prefs;
        const char* lastURL; // nullptr: no last signal
        bool live;
    };
    // The notch surface cannot be shown in this setup, so a signal asking only for it is not
    // delivered. That makes codex not live when the signal is its own, but claude's failed signal
    // says nothing about codex.
    const Case cases[] = {
        {"verified", {}, nullptr, true},
        {"not verified", [](ProPreferences& p) { p.verifiedAgentIDs.clear(); }, nullptr, false},
        {"paused", [](ProPreferences& p) { p.isEnabled = false; }, nullptr, false},
        {"no surface", [](ProPreferences& p) { p.activeSurfaces.clear(); }, nullptr, false},
        {"own signal shown", {}, "vivadozuv://signal?agent=codex", true},
        {"own signal without surface", {}, "vivadozuv://signal?agent=codex&surfaces=notch", false},
        {"another agent's signal without surface", {}, "vivadozuv://signal?agent=claude&surfaces=notch", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        initialPrefs = setUpPrefs();
        initialPrefs->verifiedAgentIDs = {"codex"};
        // An empty std::function throws when called, so cases without a change must be skipped.
        if (c.prefs) c.prefs(*initialPrefs);
        makeStore();
        if (c.lastURL) store->handleSignalURL(c.lastURL);
        EXPECT_EQ(store->isAgentLive(StudioAgent::codex), c.live);
        // The next case must not inherit this one's last signal from disk. The store is destroyed
        // first, so it cannot write the file again after the removal.
        store.reset();
        std::filesystem::remove(lastSignalPath());
    }
}

TEST_F(StoreAgents, SetupProgressAndChecklist) {
    CustomAgent live;
    live.id = "bot";
    live.displayName = "Bot";
    live.isLive = true;
    initialPrefs->customAgents = {live};
    // Also keeps the glow test step open: no signal has been delivered yet, so progress stands at
    // 3 and the checklist shows.
    initialPrefs->isEnabled = false; // a live harness counts by its flag even while paused
    initialPrefs->hasConfiguredCadence = true;
    initialPrefs->hasTestedGlow = false;
    makeStore();
    EXPECT_EQ(store->connectedAgentCount(), 1);
    EXPECT_EQ(store->setupProgress(), 3);
    EXPECT_TRUE(store->showsSetupChecklist());
    // Enabled before the signal is sent, because the remaining step counts only a delivered one.
    // Progress then goes from 3 to 4 and the checklist disappears.
    store->setEnabled(true);
    store->handleSignalURL("vivadozuv://signal?agent=codex"); // a delivered last signal finishes the test step
    // Read by name, as the interface does. QObject::property gives an invalid QVariant for an
    // unknown name, which turns into 0 or false, so these strings must match the declared
    // properties exactly.
    EXPECT_EQ(store->property("setupStepsDone").toInt(), 4);
    EXPECT_FALSE(store->property("shouldShowSetupChecklist").toBool());
}

TEST_F(StoreAgents, CustomAgentsFromTheSheet) {
    makeStore();
    // None of the three is saved: a built-in agent's name, "Grok Build", and a name of spaces
    // only. The sheet is stricter than signals here, since a hook signal with the name Grok Build
    // does create an entry in a later test.
    for (const char* name : {"Claude", "Grok Build", "  "}) {
        store->saveCustomAgent(named(name));
    }
    EXPECT_TRUE(store->prefs().customAgents.empty());

    CustomAgent night = named("Night Bot");
    // The custom palette uses the colours given with it, so both are set together. They must
    // survive the second save and the update below.
    night.paletteID = "custom";
    night.customColors = {"#111111", "#222222"};
    night.symbolName = "cpu";
    store->saveCustomAgent(night);
    ASSERT_EQ(store->prefs().customAgents.size(), 1u);
    EXPECT_EQ(store->prefs().customAgents[0].id, "night-bot");

    // The same slug again: only the flags change.
    CustomAgent again = named("Other");
    // Set by hand, because the name "Other" would not lead to the existing entry. With the same
    // id, the save merges into the first agent and adds no second one.
    again.id = "night-bot";
    again.paletteID = "claude";
    again.symbolName = "flame";
    again.isLive = true;
    again.promptCopied = true;
    store->saveCustomAgent(again);
    // Refers into the store's vector, so it holds only until the list next changes. The checks
    // after updateCustomAgent index the list again for that reason.
    const CustomAgent& bot = store->prefs().customAgents[0];
    EXPECT_EQ(bot.displayName, "Night Bot");
    EXPECT_EQ(bot.paletteID, "custom");
    EXPECT_EQ(bot.symbolName, "cpu");
    EXPECT_TRUE(bot.isLive);
    EXPECT_TRUE(bot.promptCopied);
    // Going live through the sheet starts the card's pulse, just as a first hook signal does.
    EXPECT_TRUE(store->pulsingAgents().count("night-bot"));

    // Each argument is judged on its own. The blank name and the unknown symbol leave the old
    // values, the known palette is taken, and the stored custom colours stay although another list
    // was passed.
    store->updateCustomAgent("night-bot", "  ", "not-a-symbol", "codex", {"#123456"});
    EXPECT_EQ(store->prefs().customAgents[0].displayName, "Night Bot");
    EXPECT_EQ(store->prefs().customAgents[0].symbolName, "cpu");
    EXPECT_EQ(store->prefs().customAgents[0].paletteID, "codex");
    EXPECT_EQ(store->prefs().customAgents[0].customColors, (std::vector<std::string>{"#111111", "#222222"}));

    advance(1);
    // Starts the pulse afresh one second into the first. At the removal it is only a second old
    // and would still be running, so its absence afterwards comes from the removal.
    store->pulseAgentCard("night-bot");
    advance(1);
    store->removeCustomAgent("night-bot"); // the pulse ends at once
    EXPECT_FALSE(store->pulsingAgents().count("night-bot"));
    EXPECT_TRUE(saved().customAgents.empty());
}

TEST_F(StoreAgents, CustomAgentsFromSignalURLs) {
    makeStore();
    // A bare signal without src=hook, a name or colours does not register an unknown agent. The
    // same key with src=hook does, and its display name is made from the key: "my-bot" gives "My
    // Bot".
    store->handleSignalURL("vivadozuv://signal?agent=my-bot");
    EXPECT_TRUE(store->prefs().customAgents.empty());
    store->handleSignalURL("vivadozuv://signal?agent=my-bot&src=hook");
    ASSERT_EQ(store->prefs().customAgents.size(), 1u);
    EXPECT_EQ(store->prefs().customAgents[0].displayName, "My Bot");
    EXPECT_EQ(store->prefs().customAgents[0].paletteID, "hermes");

    // Registered without src=hook, because it brings a name and a colour of its own. %23 is an
    // encoded #. One colour is not enough for the pair, so #949CA3 fills the second place.
    store->handleSignalURL("vivadozuv://signal?agent=tinted&name=Tinted&color=%23112233");
    const auto tinted = store->customAgent(std::string("tinted"));
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->paletteID, "custom");
    EXPECT_EQ(tinted->customColors, (std::vector<std::string>{"#112233", "#949CA3"}));

    // Once an agent is known, later signals do not repaint it: both new colours are ignored for
    // the stored entry.
    store->handleSignalURL("vivadozuv://signal?agent=tinted&name=Other&colors=%23000000,%23FFFFFF");
    EXPECT_EQ(store->customAgent(std::string("tinted"))->customColors, tinted->customColors);

    // The decoded space is turned into a hyphen, so the key found is "grok-build".
    store->handleSignalURL("vivadozuv://signal?agent=Grok%20Build&src=hook");
    EXPECT_TRUE(store->customAgent(std::string("grok-build")));
}

TEST_F(StoreAgents, AgentsRegisteredBySignalsReachTheFileAndAKnownAgentWritesNothing) {
    makeStore();
    // Taken after makeStore, so writes made while the store starts are not counted.
    const int before = store->prefsWriteCount();
    // Twenty distinct keys, burst-0 to burst-19, each one a change of the preferences. That
    // accounts for the 20 writes in the final check.
    for (int i = 0; i < 20; ++i)
        store->handleSignalURL("vivadozuv://signal?agent=burst-" + std::to_string(i) + "&src=hook");
    EXPECT_EQ(store->prefs().customAgents.size(), 20u);
    // File writes may still be outstanding after the last signal, so they must be settled before
    // the file is read.
    store->settleFileWrites();
    EXPECT_EQ(saved().customAgents.size(), 20u) << "the last state is on disk";
    // The same agent signalling again changes nothing, so nothing is written.
    store->handleSignalURL("vivadozuv://signal?agent=burst-3&src=hook");
    EXPECT_EQ(store->prefsWriteCount(), before + 20);
}

TEST_F(StoreAgents, SignalURLsCannotGrowTheListWithoutEnd) {
    makeStore();
    // Only the loop is captured. Keys looping-0 to looping-63 fill the 64 places, and looping-64
    // is the first refused, which is why the log is searched for that key.
    std::string log = captureStderr([&] {
        for (int i = 0; i < 70; ++i)
            store->handleSignalURL("vivadozuv://signal?agent=looping-" + std::to_string(i) + "&src=hook");
    });
    EXPECT_EQ(store->prefs().customAgents.size(), 64u);
    EXPECT_NE(log.find("custom agent 'looping-64' not added"), std::string::npos);
    // Known agents still arrive, and the user's own can still be added.
    store->handleSignalURL("vivadozuv://signal?agent=looping-3&src=hook");
    // The limit stops new entries, not signals from those already listed, so this one still
    // resolves to its stored label.
    EXPECT_EQ(last().agentLabel, "Looping 3");
    // The limit applies to entries registered by signals. A harness saved from the sheet goes past
    // it, from 64 to 65.
    store->saveCustomAgent(named("Mine"));
    EXPECT_EQ(store->prefs().customAgents.size(), 65u);
}

TEST_F(StoreAgents, CustomAgentLiveness) {
    // Builds live harnesses with chosen ids. Two of them share a name in different case, to show
    // what an undelivered signal is matched against.
    const auto harness = [](const char* id, const char* name) {
        CustomAgent agent;
        agent.id = id;
        agent.displayName = name;
        agent.isLive = true;
        return agent;
    };
    initialPrefs->customAgents = {harness("bot", "Night Bot"), harness("shouty", "NIGHT BOT"),
                                  harness("other", "Other")};
    makeStore();
    EXPECT_TRUE(store->isCustomAgentLive(QStringLiteral("bot")));
    // BOT finds the id "bot" regardless of case, and the record carries the label "Night Bot".
    // Liveness compares that label, so "shouty" is affected too, although the signal was not meant
    // for it.
    store->handleSignalURL("vivadozuv://signal?agent=BOT&surfaces=notch"); // its own signal, not shown
    EXPECT_EQ(last().agentLabel, "Night Bot");
    EXPECT_FALSE(store->isCustomAgentLive(QStringLiteral("bot")));
    EXPECT_FALSE(store->isCustomAgentLive(QStringLiteral("shouty"))); // the label matches in another case
    EXPECT_TRUE(store->isCustomAgentLive(QStringLiteral("other")));
    ASSERT_EQ(store->liveCustomAgents().size(), 1u);
    EXPECT_EQ(store->liveCustomAgents()[0].id, "other");
    // This signal is not shown either, but it replaces the last one. Liveness looks only at the
    // latest signal, so the earlier failure no longer counts.
    store->handleSignalURL("vivadozuv://signal?agent=claude&surfaces=notch"); // a built-in's: all live again
    EXPECT_TRUE(store->isCustomAgentLive(QStringLiteral("bot")));
    store->markCustomAgentPromptCopied(QStringLiteral("other"));
    EXPECT_TRUE(store->customAgent(std::string("other"))->promptCopied);
}

} // namespace

// The delivery policy as a signal URL meets it: what becomes of each signal and what is recorded.
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

class DeliveryPolicy : public StoreFixture {
protected:
    // Runs before each test body, so a test can adjust initialPrefs first and then call
    // makeStore(). The order matters: the tests make their preference changes before the store
    // exists.
    void SetUp() override { initialPrefs = setUpPrefs(); }
};

// One row of the outcome table. An empty `prefs` or `before` means there is nothing to do, and the
// loop checks for that because calling an empty std::function throws.
struct OutcomeCase {
    const char* name;
    std::function<void(ProPreferences&)> prefs;
    std::function<void(DeliveryPolicy&)> before; // runs after the store exists
    const char* url;
    DeliveryOutcome outcome;
    const char* note; // "" for none
    int plays;
};

// Runs each row through a store of its own and checks the outcome, the note, the agent, the number
// of glows and the record on disk. The rows also fix which reason wins when several apply, since
// the note names just the winning one.
TEST_F(DeliveryPolicy, OutcomesAndTheirRecords) {
    const OutcomeCase cases[] = {
        {"delivered", {}, {}, "vivadozuv://signal?agent=codex&event=done", DeliveryOutcome::delivered, "", 1},
        {"paused",
         [](ProPreferences& p) { p.isEnabled = false; },
         {},
         "vivadozuv://signal?agent=codex",
         DeliveryOutcome::muted,
         "Vesk is paused",
         0},
        {"paused wins over rule off, URL note first",
         [](ProPreferences& p) {
             // Two reasons to mute are set at once. The expected note ends with the pause and says
             // nothing of the rule, so the pause is the one reported. The remark about the unknown
             // surface comes from reading the URL and stands in front, joined by a space.
             p.isEnabled = false;
             p.eventRules["error"].enabled = false;
         },
         {},
         "vivadozuv://signal?agent=codex&event=error&surfaces=nope",
         DeliveryOutcome::muted,
         "Unknown surface 'nope' — used your defaults Vesk is paused",
         0},
        {"rule off",
         [](ProPreferences& p) { p.eventRules["approval"].enabled = false; },
         {},
         "vivadozuv://signal?agent=codex&event=approval",
         DeliveryOutcome::muted,
         "Approval signals are off in Events",
         0},
        {"delegated in calm",
         {},
         {},
         "vivadozuv://signal?agent=codex&subagent=1",
         DeliveryOutcome::muted,
         "Calm kept a delegated helper quiet",
         0},
        {"delegate, the other spelling, in calm",
         {},
         {},
         "vivadozuv://signal?agent=codex&delegate=1",
         DeliveryOutcome::muted,
         "Calm kept a delegated helper quiet",
         0},
        {"delegated in focusQuiet",
         [](ProPreferences& p) { p.cadence = SignalCadence::focusQuiet; },
         {},
         "vivadozuv://signal?agent=codex&delegated=true",
         DeliveryOutcome::muted,
         "Quiet kept a delegated helper quiet",
         0},
        {"delegated in lively plays",
         [](ProPreferences& p) { p.cadence = SignalCadence::lively; },
         {},
         "vivadozuv://signal?agent=codex&subagent=1",
         DeliveryOutcome::delivered,
         "",
         1},
        {"delegated approval plays",
         {},
         {},
         "vivadozuv://signal?agent=codex&event=approval&subagent=1",
         DeliveryOutcome::delivered,
         "",
         1},
        {"window surface switched off",
         {},
         {},
         "vivadozuv://signal?agent=codex&surfaces=window",
         DeliveryOutcome::noSurface,
         "Active Window is off in Surfaces",
         0},
        {"two surfaces switched off",
         [](ProPreferences& p) { p.activeSurfaces = {AuraSurface::notch}; },
         {},
         "vivadozuv://signal?agent=codex&surfaces=pointer,bezel",
         DeliveryOutcome::noSurface,
         "Screen Edge, Cursor Ribbon are off in Surfaces",
         0},
        {"rule without surfaces",
         [](ProPreferences& p) { p.eventRules["done"].surfaces.clear(); },
         {},
         "vivadozuv://signal?agent=codex",
         DeliveryOutcome::noSurface,
         "No surfaces selected for Done in Events",
         0},
        {"asleep",
         {},
         [](DeliveryPolicy& t) { t.store->systemWillSleep(); },
         "vivadozuv://signal?agent=codex",
         DeliveryOutcome::deferred,
         "Held while this computer is asleep or locked",
         0},
        {"locked",
         {},
         [](DeliveryPolicy& t) { t.store->screenDidLock(); },
         "vivadozuv://signal?agent=codex",
         DeliveryOutcome::deferred,
         "Held while this computer is asleep or locked",
         0},
        {"presentation in focusQuiet", [](ProPreferences& p) { p.cadence = SignalCadence::focusQuiet; },
         [](DeliveryPolicy& t) { t.desktop.presenting = true; }, "vivadozuv://signal?agent=codex&surfaces=zzz",
         DeliveryOutcome::deferred, "Unknown surface 'zzz' — used your defaults", 0},
        {"meeting in focusQuiet", [](ProPreferences& p) { p.cadence = SignalCadence::focusQuiet; },
         [](DeliveryPolicy& t) { t.desktop.frontmost = "US.Zoom.xos"; }, "vivadozuv://signal?agent=codex",
         DeliveryOutcome::deferred, "", 0},
        {"meeting in calm plays",
         {},
         [](DeliveryPolicy& t) { t.desktop.frontmost = "us.zoom.xos"; },
         "vivadozuv://signal?agent=codex",
         DeliveryOutcome::delivered,
         "",
         1},
        {"presentation switch on in focusQuiet", [](ProPreferences& p) { p.cadence = SignalCadence::focusQuiet; },
         [](DeliveryPolicy& t) { t.environment["VIVAD_OZUV_PRESENTATION"] = " Yes "; },
         "vivadozuv://signal?agent=codex", DeliveryOutcome::deferred, "", 0},
        {"presentation switch off wins over the system",
         [](ProPreferences& p) { p.cadence = SignalCadence::focusQuiet; },
         [](DeliveryPolicy& t) {
             // The two sources disagree here on purpose: the environment says no presentation
             // while the desktop reports one. The signal is delivered, so the variable overrides
             // the desktop in both directions and does not merely add a further way to hold
             // signals back.
             t.environment["VIVAD_OZUV_PRESENTATION"] = "off";
             t.desktop.presenting = true;
         },
         "vivadozuv://signal?agent=codex", DeliveryOutcome::delivered, "", 1},
        {"presentation in lively plays", [](ProPreferences& p) { p.cadence = SignalCadence::lively; },
         [](DeliveryPolicy& t) { t.desktop.presenting = true; }, "vivadozuv://signal?agent=codex",
         DeliveryOutcome::delivered, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences, fakes and environment start afresh for each row. Without this, a rule
        // switched off or a presentation variable set by one row would decide the outcome of the
        // next.
        initialPrefs = setUpPrefs();
        if (c.prefs) c.prefs(*initialPrefs);
        playback = FakePlayback();
        desktop = FakeDesktop();
        environment.clear();
        // Removing the previous row's record means that the file read back below can only have
        // been written by this row.
        std::filesystem::remove(lastSignalPath());
        makeStore();
        // Sleep, lock and desktop changes come after makeStore(), because systemWillSleep() and
        // screenDidLock() are calls on the store itself.
        if (c.before) c.before(*this);
        store->handleSignalURL(std::string(c.url));
        // Muted, deferred and surfaceless signals must leave a record too, not just the delivered
        // ones. ASSERT stops the test here, as the checks below read that record.
        ASSERT_TRUE(store->lastSignal());
        EXPECT_EQ(last().outcome, c.outcome);
        EXPECT_EQ(lastNote(), c.note);
        EXPECT_EQ(last().agent, StudioAgent::codex);
        EXPECT_EQ(last().agentLabel, "Codex");
        EXPECT_EQ(static_cast<int>(playback.plays.size()), c.plays);
        // Every outcome is on disk as well.
        store->settleFileWrites();
        const auto saved = loadLastSignal(lastSignalPath(), 0);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->outcome, c.outcome);
        // The store goes before the next row replaces the fakes it was working with.
        store.reset();
    }
}

// A signal that is muted still records the palette it would have had. With the pause on, an
// approval is recorded under the approval palette and a done under its agent's.
TEST_F(DeliveryPolicy, MutedRecordsNameTheRightPalette) {
    initialPrefs->isEnabled = false;
    // Neither expected name belongs to this palette, so a record that simply fell back to the
    // selected palette would fail both checks.
    initialPrefs->selectedPaletteID = "gemini";
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude&event=approval"));
    EXPECT_EQ(last().paletteName, paletteDisplayName("approval"));
    EXPECT_TRUE(last().surfaces.empty());
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude"));
    EXPECT_EQ(last().paletteName, paletteDisplayName("claude")); // the done rule says "agent"
}

// After a played done, calm mutes further dones for a while. The test steps through four signals:
// a done that plays, a done 2.4 s after the confirmation that is muted, an approval that plays at
// once, and a done at 2.5 s that plays again.
TEST_F(DeliveryPolicy, CalmCooldownIsMeasuredOnTheMonotonicClock) {
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex"));
    ASSERT_EQ(playback.plays.size(), 1u);
    // The cooldown runs from the delivery confirmation, 0.85 s after the glow started.
    advance(0.85 + 2.4);
    // Only the wall clock moves here, not the time that advance() counts. A cooldown worked out
    // from wall time would see the last cue an hour in the future.
    wall -= 3600; // the wall clock is set back an hour: the cooldown does not care
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude"));
    EXPECT_EQ(last().outcome, DeliveryOutcome::muted);
    EXPECT_EQ(lastNote(), "Calm cooldown — a cue just played");
    EXPECT_EQ(last().event, VeskEventKind::done);
    EXPECT_EQ(last().paletteName, paletteDisplayName(initialPrefs->selectedPaletteID));
    // Approval is never cooled down; a muted signal does not move the cooldown.
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude&event=approval"));
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // Had the muted done restarted the cooldown, it would be just 0.1 s old now and the next done
    // would be muted too. Counted from the first confirmation it is 2.4 + 0.1 = 2.5 s, which is
    // enough.
    advance(0.1); // 2.5 s after the played done
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude"));
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // The first done, the approval and the last done; the muted one never reached the engine.
    EXPECT_EQ(playback.plays.size(), 3u);
}

// Lively has no cooldown between dones: the second comes 0.2 s after the first and still plays,
// where calm mutes one as late as 2.4 s after the confirmation.
TEST_F(DeliveryPolicy, LivelyCadencePlaysBackToBackDones) {
    initialPrefs->cadence = SignalCadence::lively;
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex"));
    advance(0.2);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex"));
    EXPECT_EQ(playback.plays.size(), 2u);
}

// Follows a URL to the colours the engine receives. Two or more colours in the URL beat the named
// palette and are recorded as custom; a single one is ignored and the named palette stands. Eight
// colours are cut to the first six. Short forms are doubled digit by digit, so f00 becomes
// #FF0000. Without colours or a palette, a done takes its agent's palette and an error the error
// palette, and an agent that is not known gets the hermes one.
TEST_F(DeliveryPolicy, PaletteAndColourResolution) {
    struct Case {
        const char* url;
        const char* paletteID;
        std::vector<std::string> colors; // what the engine receives
    };
    // Most rows are dones from the same store, which calm could mute before any colour reached the
    // engine.
    initialPrefs->cadence = SignalCadence::lively;
    const Case cases[] = {
        {"vivadozuv://signal?agent=codex&palette=gemini&colors=f00,0f0", "custom", {"#FF0000", "#00FF00"}},
        {"vivadozuv://signal?agent=codex&palette=gemini&colors=f00", "gemini", paletteColors("gemini", {})},
        {"vivadozuv://signal?agent=codex&colors=111,222,333,444,555,666,777,888",
         "custom",
         {"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}},
        {"vivadozuv://signal?agent=codex", "codex", paletteColors("codex", {})},
        {"vivadozuv://signal?agent=codex&event=error", "error", paletteColors("error", {})},
        {"vivadozuv://signal?agent=%21%21%21", "hermes", paletteColors("hermes", {})},
        {"vivadozuv://signal?agent=gemini-ish", "hermes", paletteColors("hermes", {})},
    };
    makeStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        advance(3);
        // Counting from here shows that this URL started exactly one glow, so back() below is its
        // glow and not an earlier row's.
        const auto before = playback.plays.size();
        store->handleSignalURL(std::string(c.url));
        ASSERT_EQ(playback.plays.size(), before + 1);
        const auto& options = playback.plays.back().options;
        EXPECT_EQ(options.colors, c.colors);
        // The engine also takes a single colour, which must agree with the first of the list.
        EXPECT_EQ(options.colorHex, c.colors.front());
        EXPECT_EQ(last().paletteName, paletteDisplayName(c.paletteID));
    }
}

// An agent the studio does not know keeps its decoded key, here %21%21%21 as "!!!", and gets a
// label made from it: each word starts with a capital and continues in small letters. The record's
// agent is then empty, so the label is what identifies the sender.
TEST_F(DeliveryPolicy, AgentWithoutSlugKeepsItsKeyAndCapitalisedLabel) {
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=%21%21%21"));
    EXPECT_EQ(playback.plays.back().options.agent, "!!!");
    EXPECT_EQ(last().agentLabel, "!!!");
    EXPECT_EQ(last().agent, std::nullopt);
    advance(3);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=big%20tool&event=error"));
    EXPECT_EQ(last().agentLabel, "Big Tool");
    advance(3);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=%C3%A9CLAIR%20bOT&event=error"));
    // The É shows that capitals are made by character and not by byte. The literal is in two
    // pieces because a hex escape takes in every hex digit that follows, and the c of "clair"
    // would be read as part of \x89.
    EXPECT_EQ(last().agentLabel, "\xC3\x89"
                                 "clair Bot");
    advance(3);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=anthropic&event=error"));
    // An alias gets the label of the agent it resolves to, not its own spelling with a capital.
    EXPECT_EQ(last().agentLabel, "Claude");
}

TEST_F(DeliveryPolicy, SurfacesBeforeOnboardingFollowTheDisplays) {
    initialPrefs = ProPreferences::initialValue(); // no active surface, onboarding not done
    initialPrefs->cadence = SignalCadence::lively;
    desktop.notch = true;
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&surfaces=pointer,window,bezel,notch"));
    ASSERT_EQ(playback.plays.size(), 1u);
    // Four surfaces are asked for and two remain: with a notch present, window and bezel are left
    // out. The notch comes first although the URL names it last, so the order is not the URL's.
    EXPECT_EQ(playback.plays.back().options.surfaces,
              (std::vector<AuraSurface>{AuraSurface::notch, AuraSurface::pointer}));
    EXPECT_EQ(playback.plays.back().options.shape, AuraShape::notch);
    EXPECT_EQ(lastNote(), ""); // no "switched off" note before onboarding
}

// Which glows stay until the user reacts. The pointer surface holds for a done as well as for an
// approval, as an interaction hold of up to 900 s. The window surface holds for an approval but
// not for an error, and the bezel does not hold; both carry the limit of 120 s.
TEST_F(DeliveryPolicy, HoldsOnlyForExternalPointerOrFocusWindow) {
    struct Case {
        const char* url;
        bool hold;
        bool interaction;
        double limit;
    };
    // The surfaces used in the table must be active. One that is switched off would start no glow,
    // and back() would then show the call of the row before.
    initialPrefs->activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer, AuraSurface::window};
    initialPrefs->cadence = SignalCadence::lively;
    const Case cases[] = {
        {"vivadozuv://signal?agent=codex&event=approval&surfaces=pointer", true, true, 900},
        {"vivadozuv://signal?agent=codex&event=approval&surfaces=bezel", false, false, 120},
        {"vivadozuv://signal?agent=codex&event=approval&surfaces=window", true, false, 120},
        {"vivadozuv://signal?agent=codex&event=error&surfaces=window", false, false, 120},
        {"vivadozuv://signal?agent=codex&event=done&surfaces=pointer", true, true, 900},
    };
    makeStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        store->handleSignalURL(std::string(c.url));
        const auto& call = playback.plays.back();
        EXPECT_EQ(call.holdUntilFocused, c.hold);
        // The engine's options and the playback call both carry the hold, and the two must agree.
        EXPECT_EQ(call.options.hold, c.hold);
        EXPECT_EQ(call.interactionHold, c.interaction);
        EXPECT_EQ(call.maxHoldSeconds, c.limit);
    }
}

TEST_F(DeliveryPolicy, DurationAndHapticsComeFromTheRule) {
    initialPrefs->eventRules["error"].durationMs = 4000;
    initialPrefs->eventRules["error"].hapticsEnabled = true;
    initialPrefs->eventRules["approval"].hapticsEnabled = false;
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(playback.plays.back().options.durationMs, 4000);
    EXPECT_EQ(desktop.cues, std::vector<HapticCue>{HapticCue::error});
    // The URL gives its duration in seconds and the engine takes milliseconds, so 1.25 becomes
    // 1250.
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&duration=1.25"));
    EXPECT_EQ(playback.plays.back().options.durationMs, 1250);
    // Still the one cue from the error: the approval played, but its rule has haptics off.
    EXPECT_EQ(desktop.cues.size(), 1u);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=done"));
    EXPECT_EQ(desktop.doneHaptics, 0); // the done rule has haptics off
}

// Signals that arrive while locked all wait: nothing the user must still see is lost, and after the unlock they
// play one after another, in the order they came, each once the glow before it has ended.
TEST_F(DeliveryPolicy, SignalsHeldWhileLockedPlayInTurnAfterTheUnlock) {
    makeStore();
    store->screenDidLock();
    // Five signals arrive and four are kept. The second claude done replaces the first and takes
    // its place at the end, which leaves codex approval, codex done, gemini error, claude done. A
    // URL without an event counts as a done.
    for (const char* url : {"vivadozuv://signal?agent=codex&event=approval", "vivadozuv://signal?agent=claude",
                            "vivadozuv://signal?agent=codex", "vivadozuv://signal?agent=gemini&event=error",
                            "vivadozuv://signal?agent=claude"})
        store->handleSignalURL(std::string(url));
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    // Unlike a muted record, a deferred one names the surfaces the glow is meant for.
    EXPECT_EQ(last().surfaces, std::vector<AuraSurface>{AuraSurface::bezel});

    auto playedAgents = [&] {
        std::vector<std::string> agents;
        for (const auto& play : playback.plays) agents.push_back(play.options.agent);
        return agents;
    };
    // The unlock starts just the first held signal; each of the others waits for the glow before
    // it to complete.
    store->screenDidUnlock();
    EXPECT_EQ(playedAgents(), (std::vector<std::string>{"codex"}));
    // Two codex signals are waiting, so the agent alone does not tell them apart. The motion style
    // shows that the approval went first.
    EXPECT_EQ(playback.plays.back().options.motionStyle, AuraMotionStyle::approval);
    // A new lock pauses the turn; the unlock picks it up again.
    store->screenDidLock();
    // The glow ends while the screen is locked, so its completion must not start the next signal.
    // That one is left for the unlock.
    playback.completeLatest();
    EXPECT_EQ(playback.plays.size(), 1u);
    store->screenDidUnlock();
    EXPECT_EQ(playedAgents(), (std::vector<std::string>{"codex", "codex"}));
    playback.completeLatest();
    EXPECT_EQ(playedAgents(), (std::vector<std::string>{"codex", "codex", "gemini"}));
    // A glow of the studio that starts in between carries the turn on when it ends, not the one it replaced.
    store->testGlowFromMenu();
    // This is the completion of the gemini glow, which the menu's glow has replaced. It comes late
    // and must start nothing: the count stays at three held signals plus the menu's glow.
    playback.plays[2].onComplete();
    EXPECT_EQ(playback.plays.size(), 4u);
    playback.completeLatest();
    EXPECT_EQ(playedAgents(), (std::vector<std::string>{"codex", "codex", "gemini", "hermes", "claude"}));
    // The queue is empty as soon as the last signal starts, not when its glow ends.
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
    // With nothing left to play, this completion must not start anything, so the count stays at
    // five.
    playback.completeLatest();
    EXPECT_EQ(playback.plays.size(), 5u);
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
}

} // namespace
